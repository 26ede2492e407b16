#pragma once
// The types of the archived objects Brivane reads, as their streams number them.

#include <cstdint>

namespace brivane::object_types {

constexpr std::uint32_t spreadsheet_document = 1;
constexpr std::uint32_t sheet = 2;
constexpr std::uint32_t custom_format_list = 222;
constexpr std::uint32_t text_storage = 2001;
constexpr std::uint32_t image = 3005;
constexpr std::uint32_t calculation_engine = 4000;
constexpr std::uint32_t formula_owner_dependencies = 4008;
constexpr std::uint32_t table_info = 6000;
constexpr std::uint32_t table_model = 6001;
constexpr std::uint32_t tile = 6002;
constexpr std::uint32_t data_list = 6005;
constexpr std::uint32_t column_row_uid_map = 6267;
constexpr std::uint32_t category_order = 6318;
constexpr std::uint32_t category_owner_reference = 6372;
constexpr std::uint32_t group_by = 6373;

}  // namespace brivane::object_types
