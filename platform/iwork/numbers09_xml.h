#pragma once
// The namespaces of a Numbers '09 XML part, and the element and attribute tests its readers share.

#include <QLatin1String>
#include <QStringView>
#include <QXmlStreamReader>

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

}  // namespace brivane::numbers09_xml
