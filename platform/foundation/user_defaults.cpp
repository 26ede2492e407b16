#include "platform/foundation/user_defaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/runtime/error.h"
#include "platform/runtime/text_forms.h"

namespace brivane {
namespace {

// Values are kept as JSON texts so that their kinds survive the INI file: doubles and symbols
// are tagged, since JSON alone would merge 1.0 into 1 and :a into "a".
QJsonValue to_json(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::nil:
      return QJsonValue::Null;
    case Value::Kind::boolean:
      return v.as_bool();
    case Value::Kind::integer:
      return static_cast<qint64>(v.as_int());
    case Value::Kind::real:
      return QJsonObject{{"$double", v.as_double()}};
    case Value::Kind::text:
      return QString::fromStdString(v.as_text());
    case Value::Kind::symbol:
      return QJsonObject{{"$symbol", QString::fromStdString(v.as_symbol().name())}};
    case Value::Kind::list: {
      QJsonArray a;
      for (const auto& item : *v.as_list()) a.append(to_json(item));
      return a;
    }
    case Value::Kind::record: {
      QJsonArray pairs;  // an array of pairs keeps the order and the key kinds
      for (const auto& [k, val] : *v.as_record())
        pairs.append(QJsonArray{to_json(k), to_json(val)});
      return QJsonObject{{"$record", pairs}};
    }
    case Value::Kind::object:
      throw Error("UserDefaults cannot store the object " + to_s(v));
  }
  return QJsonValue::Null;
}

Value from_json(const QJsonValue& j) {
  if (j.isNull() || j.isUndefined()) return Value();
  if (j.isBool()) return j.toBool();
  if (j.isDouble()) return static_cast<std::int64_t>(j.toInteger());
  if (j.isString()) return j.toString().toStdString();
  if (j.isArray()) {
    auto list = make_list();
    for (const auto& item : j.toArray()) list->push_back(from_json(item));
    return list;
  }
  const QJsonObject o = j.toObject();
  if (o.contains("$double")) return o.value("$double").toDouble();
  if (o.contains("$symbol")) return Symbol(o.value("$symbol").toString().toStdString());
  auto rec = make_record();
  for (const auto& pair : o.value("$record").toArray()) {
    const auto kv = pair.toArray();
    rec->set(from_json(kv.at(0)), from_json(kv.at(1)));
  }
  return rec;
}

// One value of the file: JSON, without the brackets that make any value a document.
std::optional<QJsonValue> parsed_json(const QString& line) {
  const auto doc = QJsonDocument::fromJson("[" + line.toUtf8() + "]");
  if (!doc.isArray() || doc.array().size() != 1) return std::nullopt;
  return doc.array().at(0);
}

// A text is written as it is, so a path reads in the file as the path (hand-edited files and
// other programs see no quotes); only a text that would read back as another kind is quoted.
// Every other kind is written as JSON.
QString stored_form(const Value& value) {
  if (value.is_text()) {
    const QString text = QString::fromStdString(value.as_text());
    if (!parsed_json(text)) return text;
  }
  const QByteArray json = QJsonDocument(QJsonArray{to_json(value)}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(json.mid(1, json.size() - 2));
}

std::string config_folder() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config";
  return "/tmp";
}

}  // namespace

UserDefaults& UserDefaults::standard() {
  static UserDefaults* defaults = new UserDefaults(config_folder() + "/brivane/brivane.conf");
  return *defaults;
}

UserDefaults::UserDefaults(std::string file_path) : file_path_(std::move(file_path)) {
  reload();
}
UserDefaults::~UserDefaults() = default;

void UserDefaults::reload() {
  persistent_.clear();
  QSettings settings(QString::fromStdString(file_path_), QSettings::IniFormat);
  for (const QString& key : settings.allKeys()) {  // sorted by QSettings
    const QString line = settings.value(key).toString();
    if (auto value = parsed_json(line)) {
      persistent_.set(key.toStdString(), from_json(*value));
    } else {
      persistent_.set(key.toStdString(), line.toStdString());  // a text, as written
    }
  }
}

void UserDefaults::write_entry(const std::string& key, const QString* stored) {
  {
    // Over what the file holds now: entries written meanwhile by hand or by another process
    // stay as they are.
    QSettings settings(QString::fromStdString(file_path_), QSettings::IniFormat);
    if (stored) {
      settings.setValue(QString::fromStdString(key), *stored);
    } else {
      settings.remove(QString::fromStdString(key));
    }
    settings.sync();  // QSettings replaces the file atomically
    if (settings.status() != QSettings::NoError)
      throw Error("UserDefaults could not write " + file_path_, Error::Kind::io);
  }
  reload();
}

void UserDefaults::register_defaults(const Record& defaults) {
  for (const auto& [k, v] : defaults) registered_.set(k, v);
}

Value UserDefaults::object_for_key(const std::string& key) const {
  if (auto v = persistent_.find(key)) return *v;
  return registered_.get(key);
}

std::string UserDefaults::string_for_key(const std::string& key) const {
  return object_for_key(key).text_or("");
}

bool UserDefaults::bool_for_key(const std::string& key) const {
  return is_on(object_for_key(key));
}

void UserDefaults::set_object(const std::string& key, const Value& value) {
  if (value.is_nil()) {
    remove_object(key);
    return;
  }
  const QString stored = stored_form(value);  // refuses what cannot be stored before writing
  write_entry(key, &stored);
}

void UserDefaults::remove_object(const std::string& key) {
  write_entry(key, nullptr);
}

RecordRef UserDefaults::dictionary_representation() const {
  auto out = registered_.copy();
  for (const auto& [k, v] : persistent_) out->set(k, v);
  return out;
}

}  // namespace brivane
