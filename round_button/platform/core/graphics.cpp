/*
 * Holds the destructor of Graphics, defined out of line as defaulted.
 */
#include "Quillon/Platform/graphics.h"

namespace Quillon::Platform {

Graphics::~Graphics() = default;

}  // namespace Quillon::Platform
