#include "app/web/PageStorage.h"

#include <emscripten/emscripten.h>

#include <string>

namespace app {

namespace {
// The stored text's size in UTF-8 with its terminating zero; -1 when none is kept, -2 when the
// browser refuses its storage.
// The page's JavaScript: kept out of the C++ formatter.
// clang-format off
EM_JS(int, storedRecordSize, (), {
  try {
    const text = window.localStorage.getItem('bumper-rush-record');
    return text === null ? -1 : lengthBytesUTF8(text) + 1;
  } catch (e) {
    return -2;
  }
});
// clang-format on

// The page's JavaScript: kept out of the C++ formatter.
// clang-format off
EM_JS(void, copyStoredRecord, (char* out, int size), {
  try {
    stringToUTF8(window.localStorage.getItem('bumper-rush-record') || "", out, size);
  } catch (e) {
    HEAPU8[out] = 0;
  }
});
// clang-format on

// 1 when kept; 0 when the browser refused (full, or no storage here).
// The page's JavaScript: kept out of the C++ formatter.
// clang-format off
EM_JS(int, storeRecord, (const char* text), {
  try {
    window.localStorage.setItem('bumper-rush-record', UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on
}  // namespace

std::optional<std::string> PageStorage::read(std::string& error) {
  const int size = storedRecordSize();
  if (size == -2) error = "the browser keeps no local storage here";
  if (size < 1) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  copyStoredRecord(text.data(), size);
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

bool PageStorage::write(const std::string& text, std::string& error) {
  if (storeRecord(text.c_str())) return true;
  error = "the browser refused to keep the record (storage full or turned off)";
  return false;
}

}  // namespace app
