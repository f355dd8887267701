# Compiler flags shared by every target of the project.
add_library(korrin_build_flags INTERFACE)
target_compile_options(korrin_build_flags INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Wno-missing-field-initializers)
if(KORRIN_WERROR)
  target_compile_options(korrin_build_flags INTERFACE -Werror)
endif()

# Hardening as Debian builds its packages (dpkg-buildflags with bindnow): a
# stack protector, checked string and memory functions where the compiler
# optimises, refused format strings that are not literals, and a read-only
# relocation table bound at start. The sanitizer and fuzz builds check more
# than these do and leave them out.
option(KORRIN_HARDEN "Build with the hardening flags of Debian's packages" ON)
if(KORRIN_HARDEN AND NOT KORRIN_SANITIZE AND NOT KORRIN_FUZZ)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
                      $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()

if(KORRIN_SANITIZE OR KORRIN_FUZZ)
  set(korrin_sanitizers address,undefined)
  add_compile_options(-fsanitize=${korrin_sanitizers} -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${korrin_sanitizers})
endif()
if(KORRIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KORRIN_FUZZ needs clang (for example CXX=clang++-19)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
