// Solving times of the constraint layout: a page of 20 views with about 60 constraints should take
// under 1 ms, a page of 500 views under 50 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/layout/container_layout_solver.h"
#include "platform/layout/layout_constraint.h"

namespace brivane {
namespace {

class Item : public LayoutItem {
 public:
  Item(std::string name, Item* superview, LayoutSize intrinsic)
      : name_(std::move(name)), superview_(superview), intrinsic_(intrinsic) {
    set_translates_autoresizing_mask_into_constraints(false);
  }
  std::string layout_name() const override { return name_; }
  LayoutItem* layout_superview() const override { return superview_; }
  LayoutSize intrinsic_content_size() const override { return intrinsic_; }

 private:
  std::string name_;
  Item* superview_;
  LayoutSize intrinsic_;
};

// A form: `rows` rows of `columns` views side by side, centred on one line, the first column
// chained from top to bottom.
class Page {
 public:
  Page(int rows, int columns) {
    for (int r = 0; r < rows; ++r) {
      std::string row = "H:|-";
      for (int c = 0; c < columns; ++c) {
        const std::string name = "view_" + std::to_string(r) + "_" + std::to_string(c);
        const bool label = c == 0;
        items_.push_back(
            std::make_unique<Item>(name, &root_, label ? LayoutSize{80, 20} : LayoutSize{150, 24}));
        row += "[" + name + (label ? "(>=100)" : "(>=20)") + "]-";
      }
      add(row + "|", layout_format::align_all_center_y);
    }
    std::string column = "V:|-";
    for (int r = 0; r < rows; ++r) column += "[view_" + std::to_string(r) + "_0]-";
    add(column + "|", 0);
  }

  Item& root() { return root_; }
  std::vector<LayoutItem*> subviews() const {
    std::vector<LayoutItem*> result;
    for (const auto& item : items_) result.push_back(item.get());
    return result;
  }

 private:
  void add(const std::string& format, LayoutFormatOptions options) {
    root_.add_constraints(LayoutConstraint::constraints_with_visual_format(
        format, options, {}, [this](const std::string& name) -> LayoutItem* {
          for (const auto& item : items_) {
            if (item->layout_name() == name) return item.get();
          }
          return nullptr;
        }));
  }

  Item root_{"page", nullptr, {no_intrinsic_metric, no_intrinsic_metric}};
  std::vector<std::unique_ptr<Item>> items_;
};

void solve_page(benchmark::State& state, int rows, int columns) {
  Page page(rows, columns);
  const std::vector<LayoutItem*> subviews = page.subviews();
  double sum = 0;
  for (auto _ : state) {
    ContainerLayoutSolver solver(page.root(), subviews, {.size = {1200, 3000}, .report = nullptr});
    for (LayoutItem* item : subviews) sum += solver.frame(item).x;
    benchmark::DoNotOptimize(sum);
  }
  state.counters["views"] = static_cast<double>(subviews.size());
  state.counters["constraints"] = static_cast<double>(page.root().constraints().size());
}

void BM_SolvePageOf20Views(benchmark::State& state) {
  solve_page(state, 10, 2);
}
BENCHMARK(BM_SolvePageOf20Views)->Unit(benchmark::kMicrosecond);

void BM_SolvePageOf500Views(benchmark::State& state) {
  solve_page(state, 50, 10);
}
BENCHMARK(BM_SolvePageOf500Views)->Unit(benchmark::kMillisecond);

// A resize of a built layout only moves the container's size: the incremental path.
void BM_ResizePageOf500Views(benchmark::State& state) {
  Page page(50, 10);
  const std::vector<LayoutItem*> subviews = page.subviews();
  ContainerLayoutSolver solver(page.root(), subviews, {.size = {1200, 3000}, .report = nullptr});
  double width = 1200;
  for (auto _ : state) {
    width = width == 1200 ? 1300 : 1200;
    solver.set_container_size({width, 3000});
    benchmark::DoNotOptimize(solver.frame(subviews.back()).x);
  }
}
BENCHMARK(BM_ResizePageOf500Views)->Unit(benchmark::kMicrosecond);

void BM_ParseLongFormat(benchmark::State& state) {
  Page page(1, 10);
  const std::vector<LayoutItem*> subviews = page.subviews();
  const std::string format =
      "V:|-[view_0_0]-[view_0_1(>=320)]-[view_0_2(24)]-[view_0_3(24)]-[view_0_4]-[view_0_5]-"
      "[view_0_6(==16)][view_0_7(==24)][view_0_8]-(>=8,<=20@750)-[view_0_9]-|";
  for (auto _ : state) {
    auto constraints = LayoutConstraint::constraints_with_visual_format(
        format, 0, {}, [&](const std::string& name) -> LayoutItem* {
          for (LayoutItem* item : subviews) {
            if (item->layout_name() == name) return item;
          }
          return nullptr;
        });
    benchmark::DoNotOptimize(constraints.size());
  }
}
BENCHMARK(BM_ParseLongFormat)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brivane
