// Each way an import file can be bad, as the settings window says it: the kind SaveTransfer
// finds, and the translated reason with its details, in English and Vietnamese.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "app/lib/RefusalReason.hpp"
#include "content/GameContent.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Text.hpp"
#include "platform/localization/Localization.hpp"
#include "platform/localization/LocalizedText.hpp"
#include "platform/prefs/SaveTransfer.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

using Fault = SaveTransfer::Fault;

// The reason as a label in the shipped terms shows it.
std::string Shown(Localization& loc, const RefusalReason& reason) {
    // The engine lives for this one call and holds `loc` by pointer. Each call builds a fresh
    // label, so the caller must set the language first: the label is read back in whatever
    // language is in force now.
    Engine e;
    e.Provide<Localization>(&loc);
    Text* text = nullptr;
    // `text` is filled inside the build step and read after it returns, while the engine that made
    // the object is still alive.
    e.Build([&] {
        SceneObject* o = e.CreateRoot("Reason");
        text = o->AddComponent<Text>();
        auto* l = o->AddComponent<LocalizedText>();
        l->term = reason.term;
        l->args = reason.args;
    });
    return text->text;
}

TEST(RefusalReason, EachKindOfBadFileHasItsTermInBothLanguages) {
    test::TempFolder dir("zt-refusal");
    Localization loc(DefaultContentDir() + "/terms.csv", dir.Path() + "/language.txt");
    const std::string goodValue = R"({"type": "int", "value": 5})";
    // Puts one entry into an otherwise good export, so that only the entry can be at fault. With
    // key Gold and entry E the result is {"format": 1, "values": {"Gold": E}}. The key goes in
    // unescaped, so it must not hold quotes or backslashes.
    auto values = [&](const std::string& key, const std::string& entry) {
        return R"({"format": 1, "values": {")" + key + R"(": )" + entry + "}}";
    };
    struct Case {
        const char* what;
        std::string text;
        Fault kind;
        const char* en;
        const char* vi;
    };
    const Case cases[] = {
        {"not JSON, the line and column of the fault", "{\n  \"format\": 1,\n  \"values\": {\n    \"GoldCoin\" 5\n",
         Fault::NotJson, "Not JSON: line 4, column 16", "Không phải JSON: dòng 4, cột 16"},
        {"empty file", "", Fault::NotJson, "Not JSON: line 1, column 1", "Không phải JSON: dòng 1, cột 1"},
        {"JSON, but an array", "[1, 2]", Fault::NotAnExport, "This file is not a save export",
         "Tệp này không phải bản lưu đã xuất"},
        {"no values", R"({"format": 1})", Fault::NotAnExport, "This file is not a save export",
         "Tệp này không phải bản lưu đã xuất"},
        {"no version", R"({"values": {}})", Fault::NotAnExport, "This file is not a save export",
         "Tệp này không phải bản lưu đã xuất"},
        {"newer format, both versions", R"({"format": 3, "values": {}})", Fault::NewerFormat,
         "Save format 3 is too new (game: 1)", "Bản lưu định dạng 3 quá mới (game: 1)"},
        {"a format no game wrote", R"({"format": 0, "values": {}})", Fault::UnknownFormat,
         "Save format 0 is not one the game wrote", "Định dạng 0 không phải do game ghi"},
        {"unknown type", values("Gold", R"({"type": "double", "value": 1})"), Fault::UnknownType,
         "Unknown type: double", "Kiểu không xác định: double"},
        {"a type holding a mark stays as it is", values("Gold", R"({"type": "x{1}", "value": 1})"), Fault::UnknownType,
         "Unknown type: x{1}", "Kiểu không xác định: x{1}"},
        {"a version too long for the line", R"({"format": 123456789, "values": {}})", Fault::NewerFormat,
         "Save format 9999+ is too new (game: 1)", "Bản lưu định dạng 9999+ quá mới (game: 1)"},
        {"fraction in an int", values("GoldCoin", R"({"type": "int", "value": 1.5})"), Fault::BadValue,
         "Bad value for GoldCoin", "GoldCoin: giá trị không hợp lệ"},
        {"int beyond 32 bits", values("GoldCoin", R"({"type": "int", "value": 4294967296})"), Fault::BadValue,
         "Bad value for GoldCoin", "GoldCoin: giá trị không hợp lệ"},
        {"no value", values("Level", R"({"type": "int"})"), Fault::BadValue, "Bad value for Level",
         "Level: giá trị không hợp lệ"},
        {"a number beyond a double in a value", values("Speed", R"({"type": "float", "value": 1e400})"),
         Fault::NotAnExport, "This file is not a save export", "Tệp này không phải bản lưu đã xuất"},
        {"a number beyond a double as the version", R"({"format": -1e400, "values": {}})", Fault::NotAnExport,
         "This file is not a save export", "Tệp này không phải bản lưu đã xuất"},
        {"a long key loses its middle", values("Achievement_Reward_Claimed_Forever_17", R"({"type": "int"})"),
         Fault::BadValue, "Bad value for Achieve...rever_17", "Achieve...rever_17: giá trị không hợp lệ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One entry is there beforehand, so a refusal that cleared the map or added the entries
        // read so far would change its size from 1.
        std::map<std::string, PrefValue> out{{"Kept", PrefValue{}}};
        SaveTransfer::Refusal why;
        ASSERT_FALSE(SaveTransfer::FromJson(c.text, &out, &why));
        EXPECT_EQ(why.kind, c.kind);
        EXPECT_FALSE(why.message.empty());
        EXPECT_EQ(out.size(), 1u) << "nothing given back";
        // Made once, before either language is chosen, and then shown in both. This works only
        // while a reason carries a term and its arguments and no finished text.
        const RefusalReason reason = ReasonFor(why);
        ASSERT_TRUE(loc.SetLanguage("en"));
        EXPECT_EQ(Shown(loc, reason), c.en);
        ASSERT_TRUE(loc.SetLanguage("vi"));
        EXPECT_EQ(Shown(loc, reason), c.vi);
    }
    // A good file beside them, to show the table's entries are faults of their own.
    std::map<std::string, PrefValue> out;
    SaveTransfer::Refusal why;
    EXPECT_TRUE(SaveTransfer::FromJson(values("GoldCoin", goodValue), &out, &why)) << why.message;
    EXPECT_EQ(why.kind, Fault::None);

    // Faults outside the text: a file that cannot be read, and a save that could not be replaced.
    ASSERT_FALSE(SaveTransfer::ReadExport(dir.Path() + "/missing.json", &out, &why));
    // `why` last held None from the good file, so this kind can only come from the failed read.
    EXPECT_EQ(why.kind, Fault::Unreadable);
    EXPECT_NE(why.message.find("missing.json"), std::string::npos) << why.message;
    ASSERT_TRUE(loc.SetLanguage("en"));
    EXPECT_EQ(Shown(loc, ReasonFor(why)), "The file cannot be read");
    // Set by hand, since no import text leads to this kind. The message stays empty: the reason
    // has to follow from the kind alone.
    SaveTransfer::Refusal notSaved;
    notSaved.kind = Fault::NotSaved;
    EXPECT_EQ(Shown(loc, ReasonFor(notSaved)), "The save could not be replaced");
    ASSERT_TRUE(loc.SetLanguage("vi"));
    EXPECT_EQ(Shown(loc, ReasonFor(notSaved)), "Không thể thay bản lưu");
}

}  // namespace
}  // namespace zt
