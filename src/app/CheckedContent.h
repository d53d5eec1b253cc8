#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>

namespace app {

// The page's shipped content is checked when the page is built: checkContent builds every scene
// and template of `directory` once, and when none has an error writes the content's hash to
// `out`. The page then skips the same check of content with that hash (loadCheckedContent);
// content with any other hash is checked as always.
// Returns 0 when the content is clean and the hash written; else lists the errors on `errors`
// (file: object path: field: what), or says why `out` cannot be written, and returns 1.
int checkContent(const std::filesystem::path& directory, const std::filesystem::path& out, std::ostream& errors);

// The hash checkContent wrote to `file`; none when the file is missing or holds anything else.
std::optional<std::uint64_t> readCheckedContent(const std::filesystem::path& file);

}  // namespace app
