#pragma once
// The namespaces of a Numbers '09 XML part, and the element and attribute tests its readers share.

#include <QLatin1String>
#include <QStringView>
#include <QXmlStreamReader>

#include <cstdint>
#include <optional>
#include <string>

namespace brivane::numbers09_xml {

inline constexpr auto ls = QLatin1String("http://developer.apple.com/namespaces/ls");
inline constexpr auto sf = QLatin1String("http://developer.apple.com/namespaces/sf");
inline constexpr auto sfa = QLatin1String("http://developer.apple.com/namespaces/sfa");

inline bool is(const QXmlStreamReader& xml, QLatin1String space, QLatin1String name) {
  return xml.namespaceUri() == space && xml.name() == name;
}

inline QStringView attribute(const QXmlStreamReader& xml, QLatin1String space, QLatin1String name) {
  return xml.attributes().value(space, name);
}

inline std::string text_attribute(const QXmlStreamReader& xml, QLatin1String space,
                                  QLatin1String name) {
  return attribute(xml, space, name).toString().toStdString();
}

// An attribute's unsigned number; none where it is absent or not one.
inline std::optional<std::uint32_t> unsigned_of(const QXmlStreamReader& xml, QLatin1String space,
                                                QLatin1String name) {
  bool ok = false;
  const auto number = attribute(xml, space, name).toUInt(&ok);
  return ok ? std::optional(number) : std::nullopt;
}

}  // namespace brivane::numbers09_xml
