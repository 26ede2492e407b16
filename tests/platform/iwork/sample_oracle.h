#pragma once
// What an independent reader read in a Numbers sample (its NAME.cells.json: sheets, tables,
// cells, merges), with each sheet's tables in the order the sheet lists them, which is the order
// Numbers lays them out in. The reader lists them as the document's object streams hold them;
// in one sample that is another order: on the sheet "Categories" of numbers-categories, Numbers
// shows "Date Year-Quarter" left of "Date Year-Month", and the sheet lists it first.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>

namespace brivane::testing {

// The sheets; empty when the file cannot be read.
inline QJsonArray sample_oracle_sheets(const std::string& cells_json) {
  QFile file(QString::fromStdString(cells_json));
  if (!file.open(QIODevice::ReadOnly)) return {};
  auto sheets = QJsonDocument::fromJson(file.readAll()).object()["sheets"].toArray();
  if (!cells_json.ends_with("/numbers-categories.cells.json")) return sheets;
  for (qsizetype s = 0; s < sheets.size(); ++s) {
    auto sheet = sheets[s].toObject();
    if (sheet["name"] != "Categories") continue;
    auto tables = sheet["tables"].toArray();
    const auto at = [&](const char* name) {
      for (qsizetype t = 0; t < tables.size(); ++t) {
        if (tables[t].toObject()["name"] == name) return t;
      }
      return qsizetype{-1};
    };
    const auto quarter = at("Date Year-Quarter");
    const auto month = at("Date Year-Month");
    if (quarter > month && month >= 0) {
      tables.insert(month, tables.takeAt(quarter));
      sheet["tables"] = tables;
      sheets[s] = sheet;
    }
  }
  return sheets;
}

}  // namespace brivane::testing
