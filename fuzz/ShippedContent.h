#pragma once
#include <map>
#include <string>

namespace fuzz {

// The shipped content as text, read once: the project file, and scenes and templates by name.
struct ShippedContent {
  std::string project;
  std::map<std::string, std::string> scenes;
  std::map<std::string, std::string> templates;
};

const ShippedContent& shippedContent();

// Aborts with the message: the fuzzer reports it as a crash with the input that caused it.
[[noreturn]] void fail(const std::string& message);

}  // namespace fuzz
