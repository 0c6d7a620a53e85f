// MinGW's static libstdc++ makes its verbose terminate handler the default:
// it names the type of an exception that nothing caught through the C++
// demangler, which brings 45 KB into every program for a line on a standard
// error that the window program does not even have. Defined here, the
// handler is no longer taken from the library, and it ends the program as
// the library's does after its line.

#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    std::abort();
}

} // namespace __gnu_cxx
