# cmake -DMODULE=... -DPAGE=... -DOUT=... -P embed_live.cmake
# Writes a source that returns the two scripts as raw string literals.
file(READ ${MODULE} module_text)
file(READ ${PAGE} page_text)
set(delimiter "calcaixa_live")
# Each script goes inside a raw string literal and then inside a <script>
# element: neither end may appear in it.
foreach(text module_text page_text)
  string(FIND "${${text}}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${text} holds the raw string's delimiter")
  endif()
  string(TOLOWER "${${text}}" lower)
  string(FIND "${lower}" "</script" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${text} holds </script, which would end the page's script early")
  endif()
endforeach()
file(WRITE ${OUT}.tmp
  "// Made by the build from the live module and src/live/page.js.\n"
  "#include \"live/live_module.h\"\n\n"
  "std::string_view live_module_script() {\n"
  "  static const char text[] = R\"${delimiter}(${module_text})${delimiter}\";\n"
  "  return {text, sizeof text - 1};\n}\n\n"
  "std::string_view live_page_script() {\n"
  "  static const char text[] = R\"${delimiter}(${page_text})${delimiter}\";\n"
  "  return {text, sizeof text - 1};\n}\n")
file(RENAME ${OUT}.tmp ${OUT})
