#pragma once

/// \file
/// The exception type of Linkplan.

#include <stdexcept>
#include <string>

#include "Linkplan/export.h"

namespace Linkplan {

/// The one exception type of the library.
///
/// Raised for content that the operations cannot process (a recognised line of
/// a node file that lacks a piece, a number that does not fit, a parameter
/// piece without its value, a model value that would break a written file) and
/// for calls in the wrong order (writing before any interface list exists).
/// The message says where: for a node file its path and 1-based line number,
/// for a parameter its position in the array and the piece, for the model the
/// interface and the field. Files that cannot be read or written are not
/// errors: the operations report them by their result and on the debug output.
class LINKPLAN_EXPORT Error : public std::runtime_error {
  public:
    /// An error whose message, returned by `what()`, is \p what.
    explicit Error(const std::string& what);
    /// Destroys the error; defined in the library so that the type has one
    /// home across shared-library boundaries.
    ~Error() override;
};

}  // namespace Linkplan
