#pragma once
// office_warm_up: makes a freshly started office pay, ahead of the user's documents, what its
// first document of each family would pay: the family's libraries, and the language-tag data the
// office reads the first time it meets a language tag it does not map itself (iWork documents
// carry such tags), its PDF and Office export filters and its Office import. One tiny built-in
// document per family, loaded, written as PDF and in the family's Office format, closed; the
// Office file is then loaded and closed too. Nothing of it is kept.

#include <cstddef>
#include <functional>

namespace brivane {

class OfficeSession;

// Throws OfficeFailure as the session's calls do; the documents are removed whatever happens.
// Answers how many documents were loaded (two per family when all goes well).
// go_on, asked before each step, ends the warm-up early when it answers false (a user's document
// waits for the office).
std::size_t warm_up_office(OfficeSession& office, const std::function<bool()>& go_on = {});

}  // namespace brivane
