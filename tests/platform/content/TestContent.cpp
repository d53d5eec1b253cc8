/*
 * Ties the test components to the content system and turns scene text into a library that tests
 * can load. Each description pairs a name used in content text with a member pointer, and a member
 * left out, such as the press counter, is no part of that data. The helpers wrap one scene text as
 * a whole project and flatten its errors to strings that compare easily.
 */
#include "TestContent.h"

#include "platform/content/ComponentRegistry.h"

ENGINE_ENUM(engine::test::TestMode, {"Calm", engine::test::TestMode::Calm}, {"Wild", engine::test::TestMode::Wild})

namespace engine::test {

void TestRecordValue::describe(Fields<TestRecordValue>& f) {
  f.field("weight", &TestRecordValue::weight);
  f.field("tags", &TestRecordValue::tags);
  f.field("owner", &TestRecordValue::owner);
}

std::shared_ptr<ContentLibrary> sceneContent(const std::string& sceneText, const std::map<std::string, std::string>& templates) {
  // The key "S" has to match startScene in kTestProject, or the given text would not be the start
  // scene.
  return ContentLibrary::fromText(kTestProject, {{"S", sceneText}}, templates);
}

std::vector<std::string> formatted(const std::vector<ContentError>& errors) {
  std::vector<std::string> out;
  for (const auto& e : errors) out.push_back(e.format());
  return out;
}

}  // namespace engine::test

using engine::test::TestEveryField;
using engine::test::TestLinker;

ENGINE_REGISTER_COMPONENT(TestEveryField, [](engine::Fields<TestEveryField>& f) {
  f.field("flag", &TestEveryField::flag);
  f.field("count", &TestEveryField::count);
  f.field("speed", &TestEveryField::speed).formerName("velocity");
  f.field("label", &TestEveryField::label);
  f.field("size", &TestEveryField::size);
  f.field("offset", &TestEveryField::offset);
  f.field("corners", &TestEveryField::corners);
  f.field("turn", &TestEveryField::turn);
  f.field("tint", &TestEveryField::tint);
  f.field("mode", &TestEveryField::mode);
  f.field("numbers", &TestEveryField::numbers);
  f.field("record", &TestEveryField::record);
  f.field("records", &TestEveryField::records);
  f.field("curve", &TestEveryField::curve);
  f.field("target", &TestEveryField::target);
  f.field("peer", &TestEveryField::peer);
  // The text name differs from the member's because template is a C++ keyword.
  f.field("template", &TestEveryField::templateObject);
  f.field("onPress", &TestEveryField::onPress);
  // Bound as a method, not a field: calling it raises pressed, which a test can read.
  f.method("press", &TestEveryField::press);
})

ENGINE_REGISTER_COMPONENT(TestLinker, [](engine::Fields<TestLinker>& f) {
  f.field("inside", &TestLinker::inside);
  f.field("insidePeer", &TestLinker::insidePeer);
  f.field("outside", &TestLinker::outside);
  f.field("list", &TestLinker::list);
})
