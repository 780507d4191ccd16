#pragma once

/// \file
/// The exception types of Linkplan.

#include <stdexcept>
#include <string>

#include "Linkplan/export.h"

namespace Linkplan {

/// The exception type of the library; every exception it raises is one.
///
/// Raised for content that the operations cannot process (a recognised line of
/// a node file that lacks a piece, a number that does not fit, a parameter
/// piece without its value, a model value that would break a written file,
/// memory running out on the way) and for calls in the wrong order (writing
/// before any interface list exists). The message has the form
/// "<where>: <what>"; where is, for a node file, its path and 1-based line
/// number, for a parameter its position in the array and the piece, for the
/// model the interface (and the address) or the field. Files that cannot be
/// read or written are not errors: the operations report them by their result
/// and on the debug output.
class LINKPLAN_EXPORT Error : public std::runtime_error {
  public:
    /// An error whose message, returned by `what()`, is \p what.
    explicit Error(const std::string& what);
    /// Destroys the error; defined in the library so that the type has one
    /// home across shared-library boundaries.
    ~Error() override;
};

/// A node's lock (`NodeLock`) could not be taken: another writer held it for
/// the whole wait, or the lock file cannot be made or opened. The message
/// names the lock file and says which.
class LINKPLAN_EXPORT NodeLockError : public Error {
  public:
    /// An error whose message, returned by `what()`, is \p what; \p busy
    /// tells that another writer held the lock for the whole wait.
    explicit NodeLockError(const std::string& what, bool busy = false);
    /// Destroys the error; defined in the library, as `Error`'s is.
    ~NodeLockError() override;

    /// Whether another writer held the lock for the whole wait (trying again
    /// later may succeed); false when the lock file cannot be made or opened.
    bool Busy() const noexcept { return busy_; }

  private:
    bool busy_;
};

}  // namespace Linkplan
