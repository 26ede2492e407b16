#pragma once
// QVInspectorPane: a vertical stack of named inspector sections. Its creator gives it the
// sections (sub_views_hash: section name -> section controller, in order) before placing it;
// every move into or out of a superview adds the sections not yet in the pane, each once,
// under its name, and aligns them: each spans the pane's width (never narrower than 100
// points) with a 6-point margin on both sides, and 10 points separate neighbouring sections.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lib/qv-managednsview/module/qv_nsstack_view_module.h"
#include "platform/ui/font.h"
#include "platform/ui/stack_view.h"

namespace brivane {

class QVInspectorViewController;

class QVInspectorPane : public StackView, public QVNSStackViewModule {
  BRIVANE_OBJECT(QVInspectorPane)

 public:
  using Section = std::pair<std::string, std::shared_ptr<QVInspectorViewController>>;
  using SectionMap = std::vector<Section>;

  // An empty vertical stack; sections line up at its leading edge.
  explicit QVInspectorPane(const Rect& frame = Rect());

  Object& module_host() const override { return const_cast<QVInspectorPane&>(*this); }
  std::string inspect() const override { return QVManagedNSView::inspect(); }
  using QVNSStackViewModule::add_subview;

  // The font of labels in inspector panes: the 12-point regular system font.
  static std::shared_ptr<Font> label_font();
  // The pane's coordinates run from the top left.
  bool is_flipped() const { return true; }

  const SectionMap& sub_views_hash() const { return sections_; }
  void set_sub_views_hash(SectionMap sections) { sections_ = std::move(sections); }

  // Adds the sections of sub_views_hash that are not in the pane yet, then aligns the pane. An
  // empty name throws "View without view name added for ..." and ends the run there.
  void create_content();

 protected:
  void view_did_move_to_superview() override;

 private:
  void create_inspector_views(const SectionMap& sections);
  void align_horizontical();
  void align_vertical();

  SectionMap sections_;
};

}  // namespace brivane
