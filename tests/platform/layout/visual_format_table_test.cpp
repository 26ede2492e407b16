// Every visual-format string the application writes, and every form of the language, against the
// constraints it must give.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/layout/layout_constraint.h"
#include "test_item.h"

namespace brivane {
namespace {

using testing::TestPage;

// Translates format strings into constraints and compares them, written as equations, with the
// list in each table row. The path is short: TestPage looks up metrics and makes a view for each
// name on first mention, the parser returns a constraint list, and equations() turns that list
// into text. Nothing is installed or solved, so the tables pin down the meaning of the language
// and not any geometry. The tables run from single views between two edges, through rows and
// columns, to the rarer forms of the grammar.
constexpr LayoutFormatOptions center_y = layout_format::align_all_center_y;

// A row needs no code besides itself, because its views come into being when the format names
// them. Only a new metric has to be added to the map in the test body. The fields are filled by
// position, so their order must match the rows.
struct FormatCase {
  // Parentheses around a simple spacing make no difference: -0- and -(0)- both give an offset of
  // zero, and ->=0- works as a bare relation. Without a prefix the format is horizontal, so
  // [a]-[b] relates leading to trailing. Numbers may have a fraction or an exponent, as 1.5e1
  // gives 15. Long formats are split over several literals, which the compiler joins before the
  // parser sees them, so a relation cut in two between lines still reads as ==.
  std::string format;
  // Alignment links neighbouring views in pairs. Three buttons with center_y get two extra
  // equations, first to second and second to third, while a single view such as progress_label
  // gets none, and the edges are never aligned. The options also choose the direction: with 0 a
  // horizontal format speaks of leading and trailing, with direction_left_to_right of left and
  // right.
  LayoutFormatOptions options;
  // The order is part of the expectation. It follows the format from start to end: the spacing
  // before a view, then that view's sizes, then the next spacing and the closing edge. Alignments
  // come last, grouped by attribute, so three views aligned on leading and trailing give both
  // leading pairs before the trailing ones. Options are combined as bits, so the order in which a
  // row writes them cannot matter: center_x | left gives the left pair first.
  std::vector<std::string> constraints;
};

// Comparing text avoids comparing objects, which are new for each case, and makes a failure
// readable. The text is in normal form, so several formats can share one equation: an offset of 0
// is dropped, and a priority of 1000 leaves no suffix. Thus -(10@1000)- reads as + 10, while
// -(5@751)- reads as + 5 @751.
std::vector<std::string> equations(const LayoutConstraintList& constraints) {
  std::vector<std::string> texts;
  // One text per constraint, in list order and without merging, so a constraint that is made twice
  // or in the wrong place shows up in the comparison.
  for (const auto& constraint : constraints) texts.push_back(constraint->equation());
  return texts;
}

// Without this GoogleTest would print the parameter as raw bytes. The format alone is enough to
// find the row. The function must stay in the namespace of FormatCase to be found.
void PrintTo(const FormatCase& c, std::ostream* out) {
  *out << c.format;
}

// There are no members on purpose of isolation: the page is made inside the test body, so a view
// that one row mentions does not exist for the next.
class VisualFormatTable : public ::testing::TestWithParam<FormatCase> {};

// Standard spacing depends on the neighbours, as the rows show: 20 between a view and the edge, 8
// between two views. So H:|-[a]-[b]-| leaves 20, 8 and 20, whereas views written without a dash,
// as in [a][b], touch and give a plain equality. A bar directly beside a view likewise means no
// margin.
TEST_P(VisualFormatTable, GivesTheConstraintsOfTheFormat) {
  const FormatCase& c = GetParam();
  // Declared before the constraints so that it is destroyed after them, since they point to its
  // root and views. The root is named super, which is why that word stands for the edges in the
  // expected texts.
  TestPage page;
  // Only the Grammar rows use these. A metric can stand for a spacing, a size or a priority:
  // H:|-pad-[a(wide@low)] gives an offset of 12 and a width of 300 @250. Metrics win over views in
  // a size. That matters here because TestPage makes a view for any name it is asked for, so a
  // size whose metric is missing from this map would be read as the width of a new view. The name
  // height does not clash with the attribute: V:|-height-[a(height)] gives 24 twice.
  const std::map<std::string, double> metrics = {
      {"height", 24}, {"pad", 12}, {"wide", 300}, {"low", 250}};
  // The item further along comes first in a spacing equation, so the offset stays positive and the
  // relation reads as a gap. For the closing edge that item is super: -(>=8)-| becomes
  // super.bottom >= x.bottom + 8, a gap of at least 8. From right to left the sides swap. In
  // H:|-[a]-(>=4)-[b]-| view a lies at the right edge, super.right == a.right + 20, then a.left >=
  // b.right + 4, and b ends the row with b.left == super.left + 20.
  const LayoutConstraintList constraints = page.constraints(c.format, c.options, metrics);
  // Vector equality checks the number and order as well as the texts. A list of predicates gives
  // one constraint for each entry: -(>=8,<=20)- becomes a lower and an upper bound on the same
  // gap. A priority belongs to its own entry only, so a(>=50,<=100@750) keeps the lower bound
  // required and puts @750 on the upper one.
  EXPECT_EQ(equations(constraints), c.constraints);
  // Translation only creates. The caller decides where to install the list, as TestPage::install
  // does with add_constraints, so a constraint that came out active would already have a holder
  // nobody had chosen.
  for (const auto& constraint : constraints) EXPECT_FALSE(constraint->is_active());
}

// Edge-to-edge spans, written with explicit zero, standard and fixed margins.
INSTANTIATE_TEST_SUITE_P(
    Spans, VisualFormatTable,
    ::testing::Values(
        FormatCase{
            "H:|-(0)-[content_view]-(0)-|",
            0,
            {"content_view.leading == super.leading", "super.trailing == content_view.trailing"}},
        FormatCase{"H:|-(0)-[content_view_container]-(0)-|",
                   0,
                   {"content_view_container.leading == super.leading",
                    "super.trailing == content_view_container.trailing"}},
        FormatCase{"H:|-(0)-[horizontal_line_0]-(0)-|",
                   0,
                   {"horizontal_line_0.leading == super.leading",
                    "super.trailing == horizontal_line_0.trailing"}},
        FormatCase{"V:|-(0)-[content_view]-(0)-|",
                   0,
                   {"content_view.top == super.top", "super.bottom == content_view.bottom"}},
        FormatCase{"V:|-0-[icon_view]-0-|",
                   0,
                   {"icon_view.top == super.top", "super.bottom == icon_view.bottom"}},
        FormatCase{"H:|[assistant_step_counter]|",
                   0,
                   {"assistant_step_counter.leading == super.leading",
                    "super.trailing == assistant_step_counter.trailing"}},
        FormatCase{"H:|[file_table_view]|",
                   0,
                   {"file_table_view.leading == super.leading",
                    "super.trailing == file_table_view.trailing"}},
        FormatCase{
            "H:|-[label]-|",
            0,
            {"label.leading == super.leading + 20", "super.trailing == label.trailing + 20"}},
        FormatCase{"H:|-[src_label]-|",
                   0,
                   {"src_label.leading == super.leading + 20",
                    "super.trailing == src_label.trailing + 20"}},
        FormatCase{"H:|-[file_table_view]-|",
                   0,
                   {"file_table_view.leading == super.leading + 20",
                    "super.trailing == file_table_view.trailing + 20"}},
        FormatCase{"H:|-[use_target_other_than_source]-|",
                   0,
                   {"use_target_other_than_source.leading == super.leading + 20",
                    "super.trailing == use_target_other_than_source.trailing + 20"}},
        FormatCase{"H:|-[horizontal_line_0]-|",
                   0,
                   {"horizontal_line_0.leading == super.leading + 20",
                    "super.trailing == horizontal_line_0.trailing + 20"}},
        FormatCase{"H:|-[export_format_label]-|",
                   0,
                   {"export_format_label.leading == super.leading + 20",
                    "super.trailing == export_format_label.trailing + 20"}},
        FormatCase{"H:|-[export_formats]-|",
                   0,
                   {"export_formats.leading == super.leading + 20",
                    "super.trailing == export_formats.trailing + 20"}},
        FormatCase{
            "H:|-(40)-[trg_dir]-|",
            0,
            {"trg_dir.leading == super.leading + 40", "super.trailing == trg_dir.trailing + 20"}},
        FormatCase{"H:|-(40)-[rebuild_struct]-|",
                   0,
                   {"rebuild_struct.leading == super.leading + 40",
                    "super.trailing == rebuild_struct.trailing + 20"}},
        FormatCase{"H:|-(40)-[copy_nonconvertible_files]-|",
                   0,
                   {"copy_nonconvertible_files.leading == super.leading + 40",
                    "super.trailing == copy_nonconvertible_files.trailing + 20"}},
        FormatCase{
            "H:|-(<=40)-[trg_dir]-|",
            0,
            {"trg_dir.leading <= super.leading + 40", "super.trailing == trg_dir.trailing + 20"}},
        FormatCase{"H:|-(>=8)-[confirm_button_pane]-|",
                   0,
                   {"confirm_button_pane.leading >= super.leading + 8",
                    "super.trailing == confirm_button_pane.trailing + 20"}},
        FormatCase{"H:|-(148)-[progress_label]-|",
                   center_y,
                   {"progress_label.leading == super.leading + 148",
                    "super.trailing == progress_label.trailing + 20"}},
        FormatCase{"H:|-(148)-[progress_bar]-|",
                   center_y,
                   {"progress_bar.leading == super.leading + 148",
                    "super.trailing == progress_bar.trailing + 20"}},
        FormatCase{"V:|-(0)-[label]-(>=0)-|",
                   0,
                   {"label.top == super.top", "super.bottom >= label.bottom"}},
        FormatCase{"V:|-(0)-[pathfield]-(>=0)-|",
                   0,
                   {"pathfield.top == super.top", "super.bottom >= pathfield.bottom"}},
        FormatCase{"V:|-(0)-[choose_button]-(>=0)-|",
                   0,
                   {"choose_button.top == super.top", "super.bottom >= choose_button.bottom"}},
        FormatCase{"V:|-2-[filename_tf]->=0-|",
                   0,
                   {"filename_tf.top == super.top + 2", "super.bottom >= filename_tf.bottom"}}));

// Spans with a size predicate on the view.
INSTANTIATE_TEST_SUITE_P(
    SizedSpans, VisualFormatTable,
    ::testing::Values(
        FormatCase{
            "H:|-[app_section_label(>=200)]-|",
            0,
            {"app_section_label.leading == super.leading + 20", "app_section_label.width >= 200",
             "super.trailing == app_section_label.trailing + 20"}},
        FormatCase{"H:|-[app_path_pages(>=200)]-|",
                   0,
                   {"app_path_pages.leading == super.leading + 20", "app_path_pages.width >= 200",
                    "super.trailing == app_path_pages.trailing + 20"}},
        FormatCase{
            "H:|-[app_path_numbers(>=200)]-|",
            0,
            {"app_path_numbers.leading == super.leading + 20", "app_path_numbers.width >= 200",
             "super.trailing == app_path_numbers.trailing + 20"}},
        FormatCase{
            "H:|-[app_path_keynote(>=200)]-|",
            0,
            {"app_path_keynote.leading == super.leading + 20", "app_path_keynote.width >= 200",
             "super.trailing == app_path_keynote.trailing + 20"}},
        FormatCase{
            "H:|-(24)-[brivane_drag_icon(148)]-(>=24)-|",
            0,
            {"brivane_drag_icon.leading == super.leading + 24", "brivane_drag_icon.width == 148",
             "super.trailing >= brivane_drag_icon.trailing + 24"}},
        FormatCase{"H:|-(>=0)-[go_button(64)]-|",
                   center_y,
                   {"go_button.leading >= super.leading", "go_button.width == 64",
                    "super.trailing == go_button.trailing + 20"}},
        FormatCase{"H:|-[a(100)]-|",
                   0,
                   {"a.leading == super.leading + 20", "a.width == 100",
                    "super.trailing == a.trailing + 20"}},
        FormatCase{
            "V:|-(0)-[label(20)]-(0)-|",
            0,
            {"label.top == super.top", "label.height == 20", "super.bottom == label.bottom"}},
        FormatCase{"V:|-(5@751)-[disclose_triangle(9)]-(>=0)-|",
                   0,
                   {"disclose_triangle.top == super.top + 5 @751", "disclose_triangle.height == 9",
                    "super.bottom >= disclose_triangle.bottom"}}));

// Rows of several views, with the standard spacing, explicit gaps, flush neighbours and alignment.
INSTANTIATE_TEST_SUITE_P(
    Rows, VisualFormatTable,
    ::testing::Values(
        FormatCase{
            "H:|-(10@1000)-[disclose_triangle(9)]-[label(>=100)]-|",
            0,
            {"disclose_triangle.leading == super.leading + 10", "disclose_triangle.width == 9",
             "label.leading == disclose_triangle.trailing + 8", "label.width >= 100",
             "super.trailing == label.trailing + 20"}},
        FormatCase{"H:|-(>=0)-[back_button]-[go_button(64)]-|",
                   center_y,
                   {"back_button.leading >= super.leading",
                    "go_button.leading == back_button.trailing + 8", "go_button.width == 64",
                    "super.trailing == go_button.trailing + 20",
                    "back_button.centerY == go_button.centerY"}},
        FormatCase{
            "H:|-(>=0)-[report_error_button(>=64)]-[open_target_button(>=64)]-[restart_button("
            ">=64)]-|",
            center_y,
            {"report_error_button.leading >= super.leading", "report_error_button.width >= 64",
             "open_target_button.leading == report_error_button.trailing + 8",
             "open_target_button.width >= 64",
             "restart_button.leading == open_target_button.trailing + 8",
             "restart_button.width >= 64", "super.trailing == restart_button.trailing + 20",
             "report_error_button.centerY == open_target_button.centerY",
             "open_target_button.centerY == restart_button.centerY"}},
        FormatCase{"H:|-2-[icon_view(16)]-2-[filename_tf]|",
                   0,
                   {"icon_view.leading == super.leading + 2", "icon_view.width == 16",
                    "filename_tf.leading == icon_view.trailing + 2",
                    "super.trailing == filename_tf.trailing"}},
        FormatCase{"H:|-[brivane_operation_icon(128)]-[warning_label(<=408)]-|",
                   center_y,
                   {"brivane_operation_icon.leading == super.leading + 20",
                    "brivane_operation_icon.width == 128",
                    "warning_label.leading == brivane_operation_icon.trailing + 8",
                    "warning_label.width <= 408", "super.trailing == warning_label.trailing + 20",
                    "brivane_operation_icon.centerY == warning_label.centerY"}},
        FormatCase{"H:|-[brivane_operation_icon(128)]-[warning_label]-|",
                   center_y,
                   {"brivane_operation_icon.leading == super.leading + 20",
                    "brivane_operation_icon.width == 128",
                    "warning_label.leading == brivane_operation_icon.trailing + 8",
                    "super.trailing == warning_label.trailing + 20",
                    "brivane_operation_icon.centerY == warning_label.centerY"}},
        FormatCase{"H:|-[export_format_label]-[export_formats]-(>=8)-|",
                   center_y,
                   {"export_format_label.leading == super.leading + 20",
                    "export_formats.leading == export_format_label.trailing + 8",
                    "super.trailing >= export_formats.trailing + 8",
                    "export_format_label.centerY == export_formats.centerY"}},
        FormatCase{"H:|[label(>=120)][pathfield(>=300)]-[choose_button(<=100)]|",
                   0,
                   {"label.leading == super.leading", "label.width >= 120",
                    "pathfield.leading == label.trailing", "pathfield.width >= 300",
                    "choose_button.leading == pathfield.trailing + 8", "choose_button.width <= 100",
                    "super.trailing == choose_button.trailing"}},
        FormatCase{"H:|-(8)-[export_cell]-(>=8)-[export]-(>=8)-[page_pointer]-(8)-|",
                   0,
                   {"export_cell.leading == super.leading + 8",
                    "export.leading >= export_cell.trailing + 8",
                    "page_pointer.leading >= export.trailing + 8",
                    "super.trailing == page_pointer.trailing + 8"}},
        FormatCase{"H:|-(8.5)-[export_cell]-(>=8.5)-[export]-(8.5)-|",
                   0,
                   {"export_cell.leading == super.leading + 8.5",
                    "export.leading >= export_cell.trailing + 8.5",
                    "super.trailing == export.trailing + 8.5"}},
        FormatCase{"H:|-(8)-[export_cell]-(8)-|",
                   0,
                   {"export_cell.leading == super.leading + 8",
                    "super.trailing == export_cell.trailing + 8"}}));

// Columns: the vertical chains of the pages, the drop area, the inspector rows and line-ups.
INSTANTIATE_TEST_SUITE_P(
    Columns, VisualFormatTable,
    ::testing::Values(
        FormatCase{"V:|-(0)-[file_table_view(>=320)]-[go_button]-|",
                   0,
                   {"file_table_view.top == super.top", "file_table_view.height >= 320",
                    "go_button.top == file_table_view.bottom + 8",
                    "super.bottom == go_button.bottom + 20"}},
        FormatCase{
            "V:|-(32)-[brivane_operation_icon(128)]-(>=8)-[open_target_button]-|",
            0,
            {"brivane_operation_icon.top == super.top + 32", "brivane_operation_icon.height == 128",
             "open_target_button.top >= brivane_operation_icon.bottom + 8",
             "super.bottom == open_target_button.bottom + 20"}},
        FormatCase{
            "V:|-(32)-[brivane_operation_icon(128)]-(>=8)-[report_error_button]-|",
            0,
            {"brivane_operation_icon.top == super.top + 32", "brivane_operation_icon.height == 128",
             "report_error_button.top >= brivane_operation_icon.bottom + 8",
             "super.bottom == report_error_button.bottom + 20"}},
        FormatCase{
            "V:|-(32)-[brivane_operation_icon(128)]-(>=8)-[restart_button]-|",
            0,
            {"brivane_operation_icon.top == super.top + 32", "brivane_operation_icon.height == 128",
             "restart_button.top >= brivane_operation_icon.bottom + 8",
             "super.bottom == restart_button.bottom + 20"}},
        FormatCase{
            "V:|-(32)-[brivane_operation_icon(128)]-[progress_label]-[progress_bar]-(>=8)-[go_"
            "button]-|",
            0,
            {"brivane_operation_icon.top == super.top + 32", "brivane_operation_icon.height == 128",
             "progress_label.top == brivane_operation_icon.bottom + 8",
             "progress_bar.top == progress_label.bottom + 8",
             "go_button.top >= progress_bar.bottom + 8", "super.bottom == go_button.bottom + 20"}},
        FormatCase{"V:|-(48)-[label]-(>=24)-[brivane_drag_icon(148)]-(0)-|",
                   0,
                   {"label.top == super.top + 48", "brivane_drag_icon.top >= label.bottom + 24",
                    "brivane_drag_icon.height == 148", "super.bottom == brivane_drag_icon.bottom"}},
        FormatCase{
            "V:|-(8)-[assistant_step_counter(20)]-[horizontal_line_0]-(0)-[content_view_container("
            ">=320)]-(0)-|",
            0,
            {"assistant_step_counter.top == super.top + 8", "assistant_step_counter.height == 20",
             "horizontal_line_0.top == assistant_step_counter.bottom + 8",
             "content_view_container.top == horizontal_line_0.bottom",
             "content_view_container.height >= 320",
             "super.bottom == content_view_container.bottom"}},
        FormatCase{
            "V:|-[app_section_label]-[app_path_pages]-[app_path_numbers]-[app_path_keynote]-["
            "confirm_button_pane]-(>=8)-|",
            0,
            {"app_section_label.top == super.top + 20",
             "app_path_pages.top == app_section_label.bottom + 8",
             "app_path_numbers.top == app_path_pages.bottom + 8",
             "app_path_keynote.top == app_path_numbers.bottom + 8",
             "confirm_button_pane.top == app_path_keynote.bottom + 8",
             "super.bottom >= confirm_button_pane.bottom + 8"}},
        FormatCase{"V:|-[export_format_label(==16)]-[export_formats]-(>=8)-[go_button]-|",
                   0,
                   {"export_format_label.top == super.top + 20", "export_format_label.height == 16",
                    "export_formats.top == export_format_label.bottom + 8",
                    "go_button.top >= export_formats.bottom + 8",
                    "super.bottom == go_button.bottom + 20"}},
        FormatCase{
            "V:|-[src_label]-[file_table_view(>=320)]-[use_target_other_than_source(24)]-[trg_dir("
            "24)]-[rebuild_struct]-[horizontal_line_0]-[export_format_label(==16)][export_formats(="
            "="
            "24)][go_button]-|",
            0,
            {"src_label.top == super.top + 20", "file_table_view.top == src_label.bottom + 8",
             "file_table_view.height >= 320",
             "use_target_other_than_source.top == file_table_view.bottom + 8",
             "use_target_other_than_source.height == 24",
             "trg_dir.top == use_target_other_than_source.bottom + 8", "trg_dir.height == 24",
             "rebuild_struct.top == trg_dir.bottom + 8",
             "horizontal_line_0.top == rebuild_struct.bottom + 8",
             "export_format_label.top == horizontal_line_0.bottom + 8",
             "export_format_label.height == 16", "export_formats.top == export_format_label.bottom",
             "export_formats.height == 24", "go_button.top == export_formats.bottom",
             "super.bottom == go_button.bottom + 20"}},
        FormatCase{
            "V:|-[trg_dir(24)]-[rebuild_struct]-[copy_nonconvertible_files]-(>=8)-[go_button]-|",
            0,
            {"trg_dir.top == super.top + 20", "trg_dir.height == 24",
             "rebuild_struct.top == trg_dir.bottom + 8",
             "copy_nonconvertible_files.top == rebuild_struct.bottom + 8",
             "go_button.top >= copy_nonconvertible_files.bottom + 8",
             "super.bottom == go_button.bottom + 20"}},
        FormatCase{"V:|-[a]-[b(20)]-|",
                   0,
                   {"a.top == super.top + 20", "b.top == a.bottom + 8", "b.height == 20",
                    "super.bottom == b.bottom + 20"}},
        FormatCase{"V:|-(2)-[a]-[b(24)]-|",
                   0,
                   {"a.top == super.top + 2", "b.top == a.bottom + 8", "b.height == 24",
                    "super.bottom == b.bottom + 20"}},
        FormatCase{
            "V:|-(2)-[export_cell]-(>=2)-|",
            0,
            {"export_cell.top == super.top + 2", "super.bottom >= export_cell.bottom + 2"}}));

// The rest of the language: no orientation, no edges, predicate lists, views in predicates,
// metrics, priorities, negative spacing, directions and the other alignments.
INSTANTIATE_TEST_SUITE_P(
    Grammar, VisualFormatTable,
    ::testing::Values(
        FormatCase{"[a]-[b]", 0, {"b.leading == a.trailing + 8"}},
        FormatCase{"V:[a]-(>=8,<=20)-[b]", 0, {"b.top >= a.bottom + 8", "b.top <= a.bottom + 20"}},
        FormatCase{"H:[a(>=50,<=100@750)]", 0, {"a.width >= 50", "a.width <= 100 @750"}},
        FormatCase{"H:[a(==b)]", 0, {"a.width == b.width"}},
        FormatCase{"V:[a(b@500)]", 0, {"a.height == b.height @500"}},
        FormatCase{"H:|-pad-[a(wide@low)]-(pad@low)-|",
                   0,
                   {"a.leading == super.leading + 12", "a.width == 300 @250",
                    "super.trailing == a.trailing + 12 @250"}},
        FormatCase{"V:|-height-[a(height)]", 0, {"a.top == super.top + 24", "a.height == 24"}},
        FormatCase{"H:|-(-10)-[a]", 0, {"a.leading == super.leading - 10"}},
        FormatCase{"V:|[a(>=1.5e1)]|",
                   0,
                   {"a.top == super.top", "a.height >= 15", "super.bottom == a.bottom"}},
        FormatCase{"H:[view_1_a]-[_v2]", 0, {"_v2.leading == view_1_a.trailing + 8"}},
        FormatCase{
            "H:|-[a]-[b]-|",
            layout_format::direction_left_to_right,
            {"a.left == super.left + 20", "b.left == a.right + 8", "super.right == b.right + 20"}},
        FormatCase{
            "H:|-[a]-(>=4)-[b]-|",
            layout_format::direction_right_to_left,
            {"super.right == a.right + 20", "a.left >= b.right + 4", "b.left == super.left + 20"}},
        FormatCase{
            "V:[a]-[b]-[c]",
            layout_format::align_all_leading | layout_format::align_all_trailing,
            {"b.top == a.bottom + 8", "c.top == b.bottom + 8", "a.leading == b.leading",
             "b.leading == c.leading", "a.trailing == b.trailing", "b.trailing == c.trailing"}},
        FormatCase{"V:[a][b]",
                   layout_format::align_all_center_x | layout_format::align_all_left,
                   {"b.top == a.bottom", "a.left == b.left", "a.centerX == b.centerX"}},
        FormatCase{
            "H:[a][b]",
            layout_format::align_all_top | layout_format::align_all_baseline,
            {"b.leading == a.trailing", "a.top == b.top", "a.lastBaseline == b.lastBaseline"}}));

}  // namespace
}  // namespace brivane
