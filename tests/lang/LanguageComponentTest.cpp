// The three language-switching components: which text or picture they show, the line breaks and
// the replacement list of the Chinese texts.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/panels/LanguageImageComponent.h"
#include "game/panels/LanguageManager.h"
#include "game/panels/LanguageTextComponent.h"
#include "game/panels/LanguageTextMeshComponent.h"

namespace toyfront {
namespace {

using engine::GameObject;

class LanguageComponentTest : public ::testing::Test {
protected:
    // The language is static and outlives the fixture, so it is put back to English for whichever
    // test runs next.
    ~LanguageComponentTest() override { LanguageManager::mLanguage = Language::English; }

    // A text with its language component, built inactive so the test sets the component up
    // before its first enable, as a template does.
    std::pair<engine::Text*, LanguageTextComponent*> MakeText(const std::string& zh, const std::string& en) {
        GameObject* go = GameObject::Create("Label");
        go->SetActive(false);
        auto* text = go->AddComponent<engine::Text>();
        // A marker that shows whether the component wrote anything: rows with no text for their
        // language expect it untouched.
        text->setText("template text");
        auto* c = go->AddComponent<LanguageTextComponent>();
        c->ChineseText = zh;
        c->EnglishText = en;
        return {text, c};
    }

    engine::Runtime rt;
};

TEST_F(LanguageComponentTest, ATextShowsItsLanguageWhenEnabled) {
    // In zh and en a break is written as the two characters backslash and n, or as a star; in
    // shown it is a real line break. The "C:" row holds two backslashes before "new": the second
    // one joins the n to form the break, so one backslash, the break and "ew" remain. The
    // replacement rows rely on the lists the component starts with, as this test sets none.
    struct Row {
        Language language;
        std::string zh, en, shown;
        const char* why;
    } rows[] = {
        {Language::English, "开始", "START", "START", "English"},
        {Language::Chinese, "开始", "START", "开始", "Chinese"},
        {Language::English, "第一行\\n第二行", "Two\\nlines", "Two\nlines", "backslash-n in English"},
        {Language::Chinese, "两*行", "Two*lines", "两\n行", "star in Chinese"},
        {Language::English, "", "A\\n\\nB*", "A\n\nB\n", "several breaks, one at the end"},
        {Language::English, "", "C:\\\\new", "C:\\\new", "a backslash before backslash-n"},
        {Language::Chinese, "对", "OK", "确定", "the replacement list"},
        {Language::Chinese, "不", "No", "取消", "the replacement list, second entry"},
        {Language::Chinese, "对不", "OK", "对不", "only whole texts are replaced"},
        {Language::Chinese, "", "Only English", "template text", "no text for the language: nothing new"},
        {Language::English, "只有中文", "", "template text", "no English text: nothing new"},
    };
    for (const Row& r : rows) {
        // Must come before the activation below, since enabling is the moment the component picks
        // its text.
        LanguageManager::mLanguage = r.language;
        auto [text, c] = MakeText(r.zh, r.en);
        text->gameObject()->SetActive(true);
        EXPECT_EQ(text->text(), r.shown) << r.why;
    }
}

TEST_F(LanguageComponentTest, LaterReplacementsSeeEarlierResults) {
    LanguageManager::mLanguage = Language::Chinese;
    auto [text, c] = MakeText("甲", "A");
    // The pairs run in index order on the running result: the first turns 甲 into 乙, and the second
    // then finds 乙 and turns it into 丙. In the reverse order the text would stop at 乙.
    c->TextArr = {"甲", "乙"};
    c->TextArr2 = {"乙", "丙"};
    text->gameObject()->SetActive(true);
    EXPECT_EQ(text->text(), "丙");
    // The component's own source text is overwritten too, so a later switch to Chinese starts from
    // the replaced text.
    EXPECT_EQ(c->ChineseText, "丙") << "the replacement is kept";
}

TEST_F(LanguageComponentTest, AShortSecondListIsLoggedAndItsPairsStillApply) {
    LanguageManager::mLanguage = Language::Chinese;
    auto [text, c] = MakeText("乙", "B");
    // 乙 matches index 1, but the second list ends at index 0, so it has no partner and stays as it
    // is.
    c->TextArr = {"甲", "乙", "丙"};
    c->TextArr2 = {"一"};
    // Created before the activation, because the mismatch is logged while the component is being
    // enabled.
    engine::LogCapture log;
    text->gameObject()->SetActive(true);
    EXPECT_TRUE(log.Contains("TextArr2 has 1 entries for 3"));
    EXPECT_EQ(text->text(), "乙");
}

TEST_F(LanguageComponentTest, ChangLanguageSwitchesBackAndForth) {
    auto [text, c] = MakeText("设置", "SETTINGS");
    text->gameObject()->SetActive(true);
    // The language is passed in and the text changes at once; neither mLanguage nor a new enable
    // is involved.
    c->ChangLanguage(Language::Chinese);
    EXPECT_EQ(text->text(), "设置");
    c->ChangLanguage(Language::English);
    EXPECT_EQ(text->text(), "SETTINGS");
}

TEST_F(LanguageComponentTest, WithoutATextTheComponentDoesNothing) {
    GameObject* go = GameObject::Create("Bare");
    auto* c = go->AddComponent<LanguageTextComponent>();
    c->EnglishText = "X";
    c->ChangLanguage(Language::English);  // no Text on the object: no crash, no effect
    engine::Text* elsewhere = GameObject::Create("Other")->AddComponent<engine::Text>();
    // With mText set, the component writes to that text, even though its own object still has
    // none.
    c->mText = elsewhere;
    c->ChangLanguage(Language::English);
    EXPECT_EQ(elsewhere->text(), "X") << "a text set in the template may sit on another object";
}

TEST_F(LanguageComponentTest, TheManagerReachesImagesAndTextsButNotTextMeshes) {
    // The sprites are created from null because the checks only ask which of the two the image
    // holds.
    auto zhSprite = engine::Sprite::Create(nullptr);
    auto enSprite = engine::Sprite::Create(nullptr);
    GameObject* pic = GameObject::Create("Picture");
    auto* image = pic->AddComponent<engine::Image>();
    auto* li = pic->AddComponent<LanguageImageComponent>();
    li->ChineseSprite = zhSprite;
    li->EnglishSprite = enSprite;
    // The picture stays inactive for the rest of the test, as does the label from MakeText, so the
    // checks also prove that the manager reaches inactive objects.
    pic->SetActive(false);
    auto [text, c] = MakeText("胜利", "VICTORY");
    GameObject* sign = GameObject::Create("Sign");
    auto* mesh = sign->AddComponent<engine::TextMesh>();
    auto* lm = sign->AddComponent<LanguageTextMeshComponent>();
    lm->ChineseText = "敌军*基地";
    lm->EnglishText = "ENEMY\\nBASE";
    // Written after the component was added to an active object, so it replaces whatever enabling
    // put there and shows whether the manager touches the mesh.
    mesh->setText("before");

    LanguageManager::mLanguage = Language::Chinese;
    // The call takes no argument, so the new language has to be in mLanguage beforehand.
    LanguageManager::ChangLanguge();
    EXPECT_EQ(image->sprite(), zhSprite);
    EXPECT_EQ(text->text(), "胜利");
    EXPECT_EQ(mesh->text(), "before") << "3D texts apply the language when enabled";
    // Switching the object off and on enables the component again, which is when a 3D text takes
    // up the language and turns its star into a line break.
    sign->SetActive(false);
    sign->SetActive(true);
    EXPECT_EQ(mesh->text(), "敌军\n基地");

    LanguageManager::mLanguage = Language::English;
    LanguageManager::ChangLanguge();
    EXPECT_EQ(image->sprite(), enSprite);
    EXPECT_EQ(text->text(), "VICTORY");
    sign->SetActive(false);
    sign->SetActive(true);
    EXPECT_EQ(mesh->text(), "ENEMY\nBASE");
}

}  // namespace
}  // namespace toyfront
