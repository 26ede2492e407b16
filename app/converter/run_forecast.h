#pragma once
// RunForecast: what a run of the converter's settings as they are now would give each
// application's script, counted before the run (the offices it will start are started ahead
// from it). Each document is judged as planning judges it (ConversionController's
// script_application), in the order and with the files the run's own walk gives (SourceWalk),
// and grouped through a ScriptRunner, as the run's scripts are. Enough to know what a run would
// start: a tree too large to walk at once counts as many documents for each application met.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/script/application_documents.h"

namespace brivane {

class ConversionController;
class ConverterConfig;

class RunForecast {
 public:
  // Entries below the dropped ones: the forecast runs on the UI thread.
  static constexpr std::size_t entries_walked_at_most = 5000;

  // The planner must outlive the forecast.
  explicit RunForecast(ConversionController& planner) : planner_(planner) {}

  // Per application text, in the order the run's scripts would run, how many documents its
  // script would open.
  std::vector<ApplicationDocuments> documents_per_application(ConverterConfig& config);

 private:
  ConversionController& planner_;
};

}  // namespace brivane
