/*
 * Defines Error's constructor and destructor out of line, in one place.
 */
#include "Linkplan/error.h"

namespace Linkplan {

Error::Error(const std::string& what) : std::runtime_error(what) {}
Error::~Error() = default;

}  // namespace Linkplan
