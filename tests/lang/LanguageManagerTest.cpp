// The language manager: the language from the device, the first manager in charge, and the
// language re-applied after every scene load.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "game/panels/LanguageManager.h"
#include "game/panels/LanguageTextComponent.h"

namespace toyfront {
namespace {

using engine::SystemLanguage;

// Puts the device language back as it was (the override is process-wide).
struct DeviceLanguage {
    // The guard is the first local of each test, ahead of the runtime, so the override is in place
    // when a manager is created and is lifted only after the runtime is gone.
    explicit DeviceLanguage(std::optional<SystemLanguage> l) {
        engine::Application::setSystemLanguageOverride(l);
    }
    // mLanguage is static and outlives the runtime, so it is reset too; otherwise a Chinese result
    // would carry over into the next row or test.
    ~DeviceLanguage() {
        engine::Application::setSystemLanguageOverride(std::nullopt);
        LanguageManager::mLanguage = Language::English;
    }
};

TEST(LanguageManagerTest, TheLanguageComesFromTheDevice) {
    struct Row {
        const char* locale;
        Language want;
    } rows[] = {
        {"zh_CN.UTF-8", Language::Chinese},  // simplified
        {"zh_TW.UTF-8", Language::Chinese},  // traditional
        {"zh-Hant-HK", Language::Chinese},  {"zh", Language::Chinese},
        {"ja_JP.UTF-8", Language::English},  // any other language is English
        {"fr_FR", Language::English},       {"en_GB", Language::English},
        {"C", Language::English},
    };
    for (const Row& r : rows) {
        DeviceLanguage device(engine::ParseSystemLanguage(r.locale));
        engine::Runtime rt;
        LanguageManager::Create();
        EXPECT_EQ(LanguageManager::mLanguage, r.want) << r.locale;
    }
}

TEST(LanguageManagerTest, ASecondManagerDestroysItselfAndTheLanguageStays) {
    DeviceLanguage device(SystemLanguage::ChineseTraditional);
    engine::Runtime rt;
    engine::GameObject* first = LanguageManager::Create();
    EXPECT_TRUE(LanguageManager::isLoad);
    EXPECT_TRUE(first->survivesSceneLoad());
    // The device now says English while the first manager chose Chinese. A second manager that
    // decided again would leave English behind and fail the check below.
    engine::Application::setSystemLanguageOverride(SystemLanguage::English);  // changed after the start
    // A later scene carries its own manager, as every start-up scene may.
    engine::SceneManager::RegisterScene("Menu", 1, [] { LanguageManager::Create(); });
    engine::SceneManager::LoadScene("Menu");
    rt.RunFrames(1);
    EXPECT_EQ(LanguageManager::mLanguage, Language::Chinese);
    // The count shows that one manager is left; the look-up by name then shows that it is the
    // first one and not its replacement.
    EXPECT_EQ(engine::Object::FindObjectsOfType<LanguageManager>().size(), 1u);
    EXPECT_EQ(engine::GameObject::Find("LanguageManager"), first);
}

TEST(LanguageManagerTest, ANewRunDecidesAgain) {
    DeviceLanguage device(SystemLanguage::Chinese);
    {
        engine::Runtime rt;
        LanguageManager::Create();
    }
    // A flag left set would make the next run's manager look like a second one, and the language
    // would stay Chinese.
    EXPECT_FALSE(LanguageManager::isLoad) << "the manager in charge went with its runtime";
    engine::Application::setSystemLanguageOverride(SystemLanguage::English);
    engine::Runtime rt;
    LanguageManager::Create();
    EXPECT_EQ(LanguageManager::mLanguage, Language::English);
}

TEST(LanguageManagerTest, EverySceneLoadReappliesTheLanguageToInactiveTextsToo) {
    DeviceLanguage device(SystemLanguage::ChineseSimplified);
    engine::Runtime rt;
    LanguageManager::Create();
    engine::Text* label = nullptr;
    // The builder runs inside LoadScene and writes to label by reference, so label has to be
    // declared before the scene is registered.
    engine::SceneManager::RegisterScene("Menu", 1, [&] {
        engine::GameObject* go = engine::GameObject::Create("Label");
        label = go->AddComponent<engine::Text>();
        auto* c = go->AddComponent<LanguageTextComponent>();
        c->ChineseText = "开始";
        c->EnglishText = "START";
        go->SetActive(false);  // never enabled: only the manager can reach it
    });
    // The capture has to exist before the load, because the expected line is logged while the
    // scene loads.
    engine::LogCapture log;
    engine::SceneManager::LoadScene("Menu");
    ASSERT_NE(label, nullptr);
    // No frame is run after LoadScene, so the text must already have been set during the load
    // itself.
    EXPECT_EQ(label->text(), "开始");
    EXPECT_TRUE(log.Contains("Chinese======================="));
}

}  // namespace
}  // namespace toyfront
