# The live page: the companion compiled a second time, with emscripten, into
# one script (the WebAssembly inside it) that calcaixa-curvas embeds in every
# report, with the page's own script (src/live/page.js).
#
#   CALCAIXA_WASM          build the module with em++ (on when em++ is found)
#   CALCAIXA_LIVE_MODULE   a module script already built (the Windows build
#                          takes the one of the build that drives it)
#
# Without either, the programs need only a C++ compiler and write the static
# report; src/live/static_build.cc then stands for the module.
#
# Debian's emscripten runs its tools with `node` and needs Debian's
# JavaScript modules (node-acorn) on Node's module path: a Node.js from
# another source may come first on PATH, so every em++ call is given
# NODE_PATH=/usr/share/nodejs.

find_program(CALCAIXA_EMXX em++)
if(CALCAIXA_EMXX AND NOT CMAKE_CROSSCOMPILING)
  set(calcaixa_wasm_default ON)
else()
  set(calcaixa_wasm_default OFF)
endif()
option(CALCAIXA_WASM "Build the live report's WebAssembly module with em++" ${calcaixa_wasm_default})
set(CALCAIXA_LIVE_MODULE "" CACHE FILEPATH "A live module script already built (empty: build it or go without)")

set(calcaixa_live_module_js "")
if(CALCAIXA_LIVE_MODULE)
  set(calcaixa_live_module_js ${CALCAIXA_LIVE_MODULE})
elseif(CALCAIXA_WASM)
  if(NOT CALCAIXA_EMXX)
    message(FATAL_ERROR "CALCAIXA_WASM is on but em++ was not found (Debian package emscripten)")
  endif()
  # The companion's layers, as the native build has them, with the sources
  # that stand in for what emscripten's C++ library lacks or what the module
  # must not have (the module writes static reports: it does not embed
  # itself).
  set(wasm_sources
    # Emscripten's C++ library has no floating-point charconv: the C
    # library's, behind the same grammar.
    ${CMAKE_SOURCE_DIR}/src/numchars/number_chars_c.cc
    ${CMAKE_SOURCE_DIR}/src/numchars/c_number_chars.cc)
  foreach(layer charset textio model datafile logformat logread analysis report curvas)
    file(GLOB layer_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cc)
    list(APPEND wasm_sources ${layer_sources})
  endforeach()
  list(APPEND wasm_sources
    ${CMAKE_SOURCE_DIR}/src/platform/platform_posix.cc
    ${CMAKE_SOURCE_DIR}/src/platform/path.cc
    ${CMAKE_SOURCE_DIR}/src/live/static_build.cc)

  set(wasm_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
  # The native build's floating-point rules: no contraction, no fast math.
  set(wasm_flags -std=c++20 -O2 -ffp-contract=off -fno-fast-math
    "-DCALCAIXA_VERSION=\"${PROJECT_VERSION}\"" -I${CMAKE_SOURCE_DIR}/src)
  set(wasm_objects)
  foreach(source ${wasm_sources})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${source})
    string(REPLACE "/" "_" object_name ${rel})
    set(object ${CMAKE_BINARY_DIR}/live/objects/${object_name}.o)
    add_custom_command(OUTPUT ${object}
      COMMAND ${wasm_env} ${CALCAIXA_EMXX} ${wasm_flags} -MD -MF ${object}.d -c ${source} -o ${object}
      DEPENDS ${source}
      DEPFILE ${object}.d
      COMMENT "em++ ${rel}"
      VERBATIM)
    list(APPEND wasm_objects ${object})
  endforeach()
  set(calcaixa_live_module_js ${CMAKE_BINARY_DIR}/live/calcaixa-curvas-live.js)
  # One script, the WebAssembly inside it as base64 (SINGLE_FILE), a factory
  # the page calls (MODULARIZE); main is run by the page with callMain on
  # every change, the runtime kept between runs, files in memory.
  add_custom_command(OUTPUT ${calcaixa_live_module_js}
    COMMAND ${wasm_env} ${CALCAIXA_EMXX} -O2 ${wasm_objects} -o ${calcaixa_live_module_js}
      -sMODULARIZE=1 -sEXPORT_NAME=calcaixaCurvas -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
      -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web,node
      "-sEXPORTED_RUNTIME_METHODS=[callMain,FS]"
    DEPENDS ${wasm_objects}
    COMMENT "em++: the live module"
    VERBATIM)
  # For a build that takes this module (the Windows one) to wait for it.
  add_custom_target(calcaixa_live_module DEPENDS ${calcaixa_live_module_js})
endif()

# The texts the companion embeds: the module and the page's script, or
# nothing.
if(calcaixa_live_module_js)
  set(live_embedded ${CMAKE_BINARY_DIR}/live/live_module.cc)
  add_custom_command(OUTPUT ${live_embedded}
    COMMAND ${CMAKE_COMMAND} -DMODULE=${calcaixa_live_module_js}
      -DPAGE=${CMAKE_SOURCE_DIR}/src/live/page.js -DOUT=${live_embedded}
      -P ${CMAKE_SOURCE_DIR}/cmake/embed_live.cmake
    DEPENDS ${calcaixa_live_module_js} ${CMAKE_SOURCE_DIR}/src/live/page.js
      ${CMAKE_SOURCE_DIR}/cmake/embed_live.cmake
    COMMENT "The live module into the companion"
    VERBATIM)
  add_library(calcaixa_live STATIC ${live_embedded})
  set(CALCAIXA_LIVE_PAGE ON)
else()
  add_library(calcaixa_live STATIC ${CMAKE_SOURCE_DIR}/src/live/static_build.cc)
  set(CALCAIXA_LIVE_PAGE OFF)
endif()
target_include_directories(calcaixa_live PUBLIC ${CMAKE_SOURCE_DIR}/src)
