/*
 * Drives a running office over a UNO bridge on a named pipe and reports its UNO exceptions as
 * OfficeCallError. try_connect opens the pipe, fills a Remote and stores it as remote_; before
 * that, and again after dispose, methods that work on the office throw from remote(). Such a
 * method holds its own shared copy of the Remote while its UNO calls run inside guarded. load and
 * build_spreadsheet hand out an OfficeDocument whose handle holds the component, and the other
 * document methods work on it until close clears it. The mutex covers access to remote_, not the
 * office calls.
 */
#include "platform/office/uno/office_connection.h"

#include <csignal>
#include <utility>
#include <vector>

#include <rtl/digest.h>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/XTypeDetection.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <osl/file.hxx>
#include <rtl/bootstrap.hxx>

#include "platform/office/files/office_copies.h"
#include "platform/office/uno/document_content.h"
#include "platform/office/uno/import_reconciler.h"
#include "platform/office/uno/office_call_error.h"
#include "platform/office/uno/office_document_handle.h"
#include "platform/office/uno/sheets09_arrangement.h"
#include "platform/office/uno/spreadsheet_builder.h"
#include "platform/office/uno/uno_text.h"
#include "platform/office/uno/viewless_document.h"

namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace brivane {

OfficeDocument::OfficeDocument(std::unique_ptr<Handle> handle, std::vector<std::string> services,
                               std::string filter)
    : handle_(std::move(handle)), services_(std::move(services)), filter_(std::move(filter)) {}

// Defined here, where Handle is a complete type, because destroying the unique_ptr to it needs its
// full definition.
OfficeDocument::~OfficeDocument() = default;

// What one connection holds, filled completely by try_connect before it is shared. The context and
// the services are proxies that work through the bridge, so once the bridge is disposed, calls on
// them fail even while the Remote itself is still alive.
struct OfficeConnection::Remote {
  Reference<css::bridge::XBridge> bridge;
  Reference<css::uno::XComponentContext> context;
  Reference<css::frame::XDesktop2> desktop;
  Reference<css::document::XTypeDetection> detection;
  // The same object as detection, asked for its other interface, which looks up a type's
  // properties by the type's name.
  Reference<css::container::XNameAccess> types;
  Reference<css::container::XNameAccess> filters;
};

namespace {

// The path a file URL names; empty for any other URL.
std::string system_path(const std::string& url) {
  OUString path;
  if (osl::FileBase::getSystemPathFromFileURL(text(url), path) != osl::FileBase::E_None) return {};
  return utf8(path);
}

// The client side of UNO, made once per process. A write to a pipe whose office has died must
// fail as an error rather than end the process, so SIGPIPE is ignored unless someone already
// handles it.
Reference<css::uno::XComponentContext> local_context() {
  // The static makes concurrent first calls wait for one start. If the start throws, the static
  // stays unset and the next call tries again. The reference is allocated and never freed, so no
  // destructor runs for it during process exit.
  static const auto* context = [] {
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
      std::signal(SIGPIPE, SIG_IGN);
    }
    const OUString program = "file://" BRIVANE_LIBREOFFICE_PROGRAM;
    // Set before the context is made, since the bootstrap reads its variables when it loads the
    // type descriptions.
    rtl::Bootstrap::set("URE_MORE_TYPES", program + "/types/offapi.rdb");
    try {
      return new Reference<css::uno::XComponentContext>(
          cppu::defaultBootstrap_InitialComponentContext(program + "/unorc"));
    } catch (const cppu::BootstrapException& e) {
      throw OfficeCallError("UNO could not start: " + utf8(e.getMessage()), false);
    }
  }();
  return *context;
}

// Runs work and passes its result on, turning UNO exceptions into OfficeCallError so that callers
// need no UNO types. Other exceptions, among them an OfficeCallError thrown inside work, pass
// through as they are.
template <class Work>
auto guarded(Work&& work) -> decltype(work()) {
  try {
    return work();
  } catch (const css::lang::DisposedException& e) {
    throw OfficeCallError(utf8(e.Message), true);
  } catch (const css::uno::Exception& e) {
    throw OfficeCallError(utf8(e.Message), false);
  }
}

using Properties = css::uno::Sequence<css::beans::PropertyValue>;

Properties properties(const std::vector<css::beans::PropertyValue>& list) {
  return Properties(list.data(), static_cast<sal_Int32>(list.size()));
}

css::beans::PropertyValue property(const char* name, const css::uno::Any& value) {
  css::beans::PropertyValue p;
  p.Name = OUString::createFromAscii(name);
  p.Value = value;
  return p;
}

// Gives the first property of that name that holds a string. One of the same name with another
// type is passed over, and with no match the result is empty, so a missing property and an empty
// one look alike to the caller.
OUString string_property(const css::uno::Sequence<css::beans::PropertyValue>& properties,
                         const char* name) {
  for (const auto& p : properties) {
    OUString value;
    if (p.Name.equalsAscii(name) && (p.Value >>= value)) return value;
  }
  return OUString();
}

OUString string_property(const css::uno::Any& record, const char* name) {
  css::uno::Sequence<css::beans::PropertyValue> properties;
  // If the record holds something other than a property list, the extraction fails and leaves the
  // list empty, which ends in an empty string rather than an error.
  record >>= properties;
  return string_property(properties, name);
}

}  // namespace

OfficeConnection::OfficeConnection() = default;

OfficeConnection::~OfficeConnection() {
  dispose();
}

// Hands out a shared copy taken under the lock, so a long office call does not hold the mutex and
// a dispose on another thread cannot destroy the Remote in use. That dispose still ends the
// bridge, so the running call may then fail as a lost connection.
std::shared_ptr<OfficeConnection::Remote> OfficeConnection::remote() const {
  std::lock_guard lock(mutex_);
  if (!remote_) throw OfficeCallError("The office is not connected.", true);
  return remote_;
}

// Works out the name of the pipe on which an office using this profile folder listens: a fixed
// prefix and the MD5 of the folder's file URL. The URL is hashed as UTF-16 units, two bytes each,
// so hashing its UTF-8 form would give another name. Empty when the path cannot be made a URL.
std::string OfficeConnection::instance_pipe_name(const std::string& user_installation_folder) {
  OUString url;
  if (osl::FileBase::getFileURLFromSystemPath(text(user_installation_folder), url) !=
          osl::FileBase::E_None ||
      url.isEmpty()) {
    return {};
  }
  sal_uInt8 digest[RTL_DIGEST_LENGTH_MD5];
  rtl_digest_MD5(url.getStr(), static_cast<sal_uInt32>(url.getLength() * sizeof(sal_Unicode)),
                 digest, sizeof digest);
  std::string name = "SingleOfficeIPC_";
  static constexpr char hex[] = "0123456789abcdef";
  for (const auto byte : digest) {
    // The high digit is left out when it is zero, and this has to stay so for the name to match
    // the office's: bytes 5 and 31 give "51f", not "051f".
    if (byte >= 16) name += hex[byte >> 4];
    name += hex[byte & 15];
  }
  return name;
}

// Returns false only when nothing accepts the connection on the pipe, so a caller can try again
// while an office starts. Failures after that point throw, and remote_ is then left as it was.
bool OfficeConnection::try_connect(const std::string& pipe_name) {
  return guarded([&] {
    const auto local = local_context();
    Reference<css::connection::XConnection> connection;
    try {
      connection =
          css::connection::Connector::create(local)->connect("pipe,name=" + text(pipe_name));
    } catch (const css::connection::NoConnectException&) {
      return false;
    }
    auto remote = std::make_shared<Remote>();
    remote->bridge =
        css::bridge::BridgeFactory::create(local)->createBridge("", "urp", connection, nullptr);
    remote->context.set(remote->bridge->getInstance("StarOffice.ComponentContext"),
                        UNO_QUERY_THROW);
    remote->desktop = css::frame::Desktop::create(remote->context);
    const auto factory = remote->context->getServiceManager();
    remote->detection.set(
        factory->createInstanceWithContext("com.sun.star.document.TypeDetection", remote->context),
        UNO_QUERY_THROW);
    remote->types.set(remote->detection, UNO_QUERY_THROW);
    remote->filters.set(
        factory->createInstanceWithContext("com.sun.star.document.FilterFactory", remote->context),
        UNO_QUERY_THROW);
    // Locked only now, after the calls to the office, so that other threads never wait on them and
    // never see a Remote that is partly filled.
    std::lock_guard lock(mutex_);
    remote_ = std::move(remote);
    return true;
  });
}

// Goes from the URL to a type, from the type to a filter and from the filter to the document
// service. A step that finds nothing leaves its string empty and does not throw, so the caller has
// to check the fields.
DetectedType OfficeConnection::detect(const std::string& url) {
  const auto r = remote();
  return guarded([&] {
    // Not const: the detection takes the descriptor as an in and out parameter and may add
    // properties to it, which the FilterName fallback below reads. The true passed with it allows
    // the detection to look into the content, not just at the URL.
    auto descriptor = properties({property("URL", css::uno::Any(text(url)))});
    DetectedType detected;
    const auto type = r->detection->queryTypeByDescriptor(descriptor, true);
    detected.type = utf8(type);
    OUString filter;
    if (!type.isEmpty() && r->types->hasByName(type)) {
      filter = string_property(r->types->getByName(type), "PreferredFilter");
    }
    if (filter.isEmpty()) filter = string_property(descriptor, "FilterName");
    detected.filter = utf8(filter);
    if (!filter.isEmpty() && r->filters->hasByName(filter)) {
      detected.document_service =
          utf8(string_property(r->filters->getByName(filter), "DocumentService"));
    }
    return detected;
  });
}

// Gives null when the office returns no component without throwing. The service matters only
// without a view, where it is passed on to load_without_view; with a view the desktop's loader
// does the work.
std::unique_ptr<OfficeDocument> OfficeConnection::load(const std::string& url,
                                                       const std::string& filter,
                                                       const std::string& service, bool with_view) {
  const auto r = remote();
  return guarded([&]() -> std::unique_ptr<OfficeDocument> {
    // A Numbers document is changed after the import (its columns fitted, its tables made to
    // hold our reading's values and layout), which the office refuses on a read-only document.
    // Only a copy of our own is ever loaded editable, so the lock file of an editable document
    // lands beside the copy, never beside a user's file; nothing is ever stored back.
    const bool editable =
        filter == std::string(numbers_import_filter) && OfficeCopies::contains(system_path(url));
    auto arguments = properties({
        property("Hidden", css::uno::Any(true)), property("ReadOnly", css::uno::Any(!editable)),
        property("FilterName", css::uno::Any(text(filter))),
        property("MacroExecutionMode", css::uno::Any(sal_Int16(0))),  // never
        property("UpdateDocMode", css::uno::Any(sal_Int16(0))),       // no update
    });
    auto handle = std::make_unique<OfficeDocument::Handle>();
    if (with_view) {
      handle->component = r->desktop->loadComponentFromURL(text(url), "_blank", 0, arguments);
    } else {
      // loadComponentFromURL takes the URL as a parameter of its own, but load_without_view
      // receives just the arguments, so the URL has to travel among them.
      arguments.realloc(arguments.getLength() + 1);
      arguments[arguments.getLength() - 1] = property("URL", css::uno::Any(text(url)));
      *handle = load_without_view(r->context, service, arguments);
    }
    return document_of(std::move(handle));
  });
}

void OfficeConnection::fit_columns(OfficeDocument& document) {
  // The Remote is not used by name here, but asking for it makes a missing connection fail before
  // the document is touched, and holding it keeps it alive during the call. The other methods that
  // leave r unused rely on the same.
  const auto r = remote();
  // The qualified name is needed: inside the class, plain fit_columns would find this method and
  // not the free function.
  guarded([&] { brivane::fit_columns(document.handle().component); });
}

// Wraps a handle together with what its component says about itself. It has no guard of its own,
// so it must be called inside guarded, as load and build_spreadsheet do.
std::unique_ptr<OfficeDocument> OfficeConnection::document_of(
    std::unique_ptr<OfficeDocument::Handle> handle) {
  {
    const auto component = handle->component;
    if (!component.is()) return nullptr;
    std::vector<std::string> services;
    // Queried without throwing: a component that lacks this interface, or the model below, is
    // still accepted and just gets an empty list or filter name.
    if (Reference<css::lang::XServiceInfo> info{component, UNO_QUERY}; info.is()) {
      for (const auto& name : info->getSupportedServiceNames()) services.push_back(utf8(name));
    }
    std::string used_filter;
    if (Reference<css::frame::XModel> model{component, UNO_QUERY}; model.is()) {
      // The filter comes from the document's own arguments, so it is the one the office recorded,
      // not merely the one load asked for.
      used_filter = utf8(string_property(model->getArgs(), "FilterName"));
    }
    return std::make_unique<OfficeDocument>(std::move(handle), std::move(services),
                                            std::move(used_filter));
  }
}

std::size_t OfficeConnection::filled_cells(OfficeDocument& document) {
  const auto r = remote();
  return guarded([&] { return filled_cell_count(document.handle().component); });
}

std::unique_ptr<OfficeDocument> OfficeConnection::build_spreadsheet(const NumbersDocument& model) {
  const auto r = remote();
  return guarded([&] {
    auto handle = std::make_unique<OfficeDocument::Handle>();
    handle->component = brivane::build_spreadsheet(r->desktop, model);
    return document_of(std::move(handle));
  });
}

bool OfficeConnection::import_matches_tables(OfficeDocument& document,
                                             const NumbersDocument& model) {
  const auto r = remote();
  return guarded(
      [&] { return brivane::import_matches_tables(document.handle().component, model); });
}

void OfficeConnection::reconcile_import(OfficeDocument& document, const NumbersDocument& model) {
  const auto r = remote();
  guarded([&] { brivane::reconcile_import(document.handle().component, model); });
}

bool OfficeConnection::import_matches_sheets09(OfficeDocument& document,
                                               const Numbers09Document& model) {
  const auto r = remote();
  return guarded(
      [&] { return brivane::import_matches_sheets09(document.handle().component, model); });
}

void OfficeConnection::arrange_sheets09(OfficeDocument& document, const Numbers09Document& model) {
  const auto r = remote();
  guarded([&] { brivane::arrange_sheets09(document.handle().component, model); });
}

bool OfficeConnection::shows_content(OfficeDocument& document, ApplicationFamily family) {
  const auto r = remote();
  return guarded([&] { return document_shows_content(document.handle().component, family); });
}

// Writes a copy to url with the given filter, replacing a file already there. copy_url is used
// only when the document has no view and the filter needs one.
void OfficeConnection::store(OfficeDocument& document, const std::string& url,
                             const std::string& filter, const std::string& copy_url) {
  const auto r = remote();
  guarded([&] {
    const auto arguments = properties({
        property("FilterName", css::uno::Any(text(filter))),
        property("Overwrite", css::uno::Any(true)),
    });
    const auto& handle = document.handle();
    if (!handle.has_view && filter_needs_view(filter)) {
      store_through_view(r->context, r->desktop, handle, url, arguments, copy_url);
      return;
    }
    Reference<css::frame::XStorable> storable(handle.component, UNO_QUERY_THROW);
    // storeToURL, unlike storeAsURL, leaves the document's own location unchanged, so it can be
    // stored again elsewhere with another filter.
    storable->storeToURL(text(url), arguments);
  });
}

void OfficeConnection::close(OfficeDocument& document) {
  const auto r = remote();
  guarded([&] { close_component(document.handle().component); });
  // Reached only if closing succeeded; after a throw the handle keeps its component. Once cleared,
  // the document can no longer be stored, since the query in store throws on an empty reference.
  document.handle().component.clear();
}

// Gives false when the office declines to quit. The connection is fetched outside the try, so
// calling this without one throws and is not mistaken for an office that quit.
bool OfficeConnection::terminate() {
  const auto r = remote();
  try {
    return guarded([&] { return bool(r->desktop->terminate()); });
  } catch (const OfficeCallError& error) {
    // The office may drop the bridge while it quits.
    if (error.is_connection_lost()) return true;
    throw;
  }
}

void OfficeConnection::dispose() {
  std::shared_ptr<Remote> r;
  {
    std::lock_guard lock(mutex_);
    // Moved out under the lock, so of two concurrent calls just one gets the bridge to dispose,
    // and new calls to remote() already fail. The bridge is then disposed with the mutex free. A
    // later call, such as the destructor's, finds nothing and returns.
    r = std::move(remote_);
  }
  if (!r) return;
  try {
    Reference<css::lang::XComponent>(r->bridge, UNO_QUERY_THROW)->dispose();
  } catch (const css::uno::Exception&) {
    // A bridge that is already gone needs nothing more.
  }
}

}  // namespace brivane

#if defined(__SANITIZE_ADDRESS__)
// UNO keeps its process-wide objects until exit by design; the leak checker is told to look only
// at allocations that do not come from the office's libraries. The type objects of the generated
// headers are such objects too, made in our own code: when two offices connect at once, two
// threads can each make one and only one is kept.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  // The literals join into one string with a suppression on each line; the slash after the folder
  // keeps the first from matching a path that merely begins with the same name.
  return "leak:" BRIVANE_LIBREOFFICE_PROGRAM
         "/\n"
         "leak:cppu_detail_getUnoType\n";
}
// Those suppressed allocations are no finding: a report that only lists them would be noise on
// every run's standard error.
extern "C" __attribute__((weak)) const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif
