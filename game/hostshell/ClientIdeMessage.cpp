/*
 * Receives the host shell's messages and routes them to waiting callbacks or to views in the
 * scene. Awake claims the single Instance, registers each handler under its message name and only
 * then reports "onReady". ClientIdeSystem parks callbacks in the public slots, and the matching
 * handler takes one out before running it, so an answer is delivered once. Channel messages also
 * update the inherited cache, from which the listener's snapshot is built. View messages look up
 * their target in the scene on arrival and keep no pointer to it.
 */
#include "game/hostshell/ClientIdeMessage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/hostshell/ChannelRecordReader.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/hostshell/HostBridge.h"
#include "game/hostshell/HostJson.h"
#include "game/hostshell/HostJsonParser_impl.h"
#include "game/hostshell/INativeAdIconView.h"
#include "game/hostshell/INativeAdView.h"
#include "game/hostshell/TarnADMask.h"
#include "game/hostshell/TarnOperateFunction.h"
#include "game/hostshell/TarnPrivacyPolicy.h"

namespace toyfront {

using engine::Log;

namespace {

// Takes a one-shot callback out of its slot before running it, so that the callback may park a
// new one (another video request) without it being forgotten afterwards.
template <class F>
F Take(F& slot) {
    F taken = std::move(slot);
    // Moving from a callback does not promise to leave it empty, so the slot is cleared
    // explicitly; otherwise the "is anyone waiting" tests could pass a second time.
    slot = nullptr;
    return taken;
}

}  // namespace

engine::GameObject* ClientIdeMessage::Create() {
    engine::GameObject* go = engine::GameObject::Create(HostBridge::kReceiverObjectName);
    go->AddComponent<ClientIdeMessage>();
    return go;
}

void ClientIdeMessage::Awake() {
    // A duplicate must leave before it registers handlers or sends "onReady", so the first
    // receiver stays the only one wired to the host.
    if (Instance && Instance != this) {
        Log::Info("销毁自身");
        engine::Object::Destroy(gameObject());
        return;
    }
    Log::Info("赋值自身instance");
    Instance = this;
    _isInstance = true;
    engine::Object::DontDestroyOnLoad(gameObject());
    // Assigns only the ChannelFields part of this object; the callback slots and the listener
    // queue are untouched.
    static_cast<ChannelFields&>(*this) = ChannelFields{};

    // Binds a member function to a message name. The lambda captures this, so a registration is
    // usable only while this component lives.
    const auto on = [this](const char* method, void (ClientIdeMessage::*handler)(const std::string&)) {
        RegisterMessage(method, [this, handler](const std::string& text) { (this->*handler)(text); });
    };
    on("callMsg", &ClientIdeMessage::callMsg);
    on("callFail", &ClientIdeMessage::callFail);
    on("callChannel", &ClientIdeMessage::callChannel);
    on("callYSVal", &ClientIdeMessage::callYSVal);
    on("callAbPath", &ClientIdeMessage::callAbPath);
    on("abMask", &ClientIdeMessage::abMask);
    on("callAcceptOperate", &ClientIdeMessage::callAcceptOperate);
    on("callNaviteData", &ClientIdeMessage::callNaviteData);
    on("callIconNaviteData", &ClientIdeMessage::callIconNaviteData);
    on("IconSetActive", &ClientIdeMessage::IconSetActive);
    on("hideIconNavite", &ClientIdeMessage::hideIconNavite);
    on("hideNavite", &ClientIdeMessage::hideNavite);
    on("callSHowPP", &ClientIdeMessage::callSHowPP);

    // Must come last: the host may answer once it hears this, and by then Instance is set and the
    // handlers are registered. The name is no video operation, so no callback slot is touched.
    ClientIdeSystem::Control("onReady");
}

void ClientIdeMessage::OnDestroy() {
    // A duplicate never set _isInstance, so its destruction cannot clear the pointer to the
    // receiver that is still working.
    if (_isInstance && Instance == this) Instance = nullptr;
}

void ClientIdeMessage::callMsg(const std::string& text) {
    Log::Info("接收成功");
    // An empty answer is no answer: the callback keeps waiting for the real one.
    if (text.empty() || !Action) return;
    Take(Action)(true);
}

void ClientIdeMessage::callFail(const std::string& text) {
    Log::Info("err：", HostJson::Excerpt(text, 200));
    // A failure with nobody waiting is only logged. Unlike callMsg, an empty text still counts as
    // an answer here, so the callback gets false.
    if (!Action) return;
    Take(Action)(false);
}

void ClientIdeMessage::callChannel(const std::string& info) {
    // An empty message leaves the cache as it is, whether that holds the defaults or an earlier
    // record, and still serves a listener.
    if (info.empty()) {
        Log::Info("使用默认参数");
    } else {
        std::string error;
        if (!ChannelRecordReader::Read(info, *this, error)) {
            // The listener stays at the front of the queue and is served by the next message that
            // reads. Fields read before the fault remain changed in the cache.
            Log::Warning("callChannel: channel record not read (", error, "); no listener served");
            return;
        }
    }
    // One message serves one listener: with two waiting, the second needs another "callChannel".
    // The record has updated the cache even when nobody waits.
    if (ActionCh.empty()) return;
    // Taken out and popped before the call, so a listener may queue a new request while it runs
    // without disturbing this entry.
    ChannelCallback listener = std::move(ActionCh.front());
    ActionCh.pop_front();
    // An empty callback in the queue still uses up one message, which keeps requests and answers
    // paired.
    if (listener) listener(ChannelObj::From(*this));
}

void ClientIdeMessage::callYSVal(const std::string& text) {
    // Only logged: a waiting callback still receives the empty text and is used up by it.
    if (text.empty()) Log::Info("没有接收到参数");
    if (!ActionString) return;
    Take(ActionString)(text);
}

void ClientIdeMessage::callAbPath(const std::string& paths) {
    if (!ActionAb) return;
    std::string error;
    // Depth 2 is meant for an array holding plain strings; the loop below refuses any entry that
    // is not a string.
    std::optional<nlohmann::json> parsed =
        HostJsonParser::Parse(paths, HostBridge::kMaxArgumentBytes, 2, error);
    std::vector<std::string> list;
    if (parsed && !parsed->is_array()) error = "not a JSON array";
    if (parsed && parsed->is_array()) {
        // From here error doubles as the failure flag. A list of 1025 paths is refused whole
        // rather than cut to 1024, and the loop then stops at its first pass.
        if (parsed->size() > kMaxPaths) error = "more than " + std::to_string(kMaxPaths) + " paths";
        for (const auto& p : *parsed) {
            if (!error.empty()) break;
            if (!p.is_string() || p.get_ref<const std::string&>().size() > kMaxPathBytes)
                error = "entries should be strings of at most " + std::to_string(kMaxPathBytes) + " bytes";
            else
                list.push_back(p.get<std::string>());
        }
    }
    // One bad entry rejects the whole list, so the callback never sees a partial one. An empty
    // array is no error and delivers an empty list.
    if (!error.empty()) {
        Log::Warning("callAbPath: path list not read (", error, "); the callback keeps waiting");
        return;
    }
    Take(ActionAb)(list);
}

void ClientIdeMessage::abMask(const std::string&) {
    // Reaches each mask found, unlike the view handlers below, which address a single object.
    for (TarnADMask* m : engine::Object::FindObjectsOfType<TarnADMask>()) m->HideView();
}

void ClientIdeMessage::callAcceptOperate(const std::string& type) {
    if (TarnOperateFunction* f = engine::Object::FindObjectOfType<TarnOperateFunction>()) {
        f->AcceptOperate(type);
        return;
    }
    Log::Warning("callAcceptOperate: no TarnOperateFunction in the scene for \"", HostJson::Excerpt(type),
                 "\"");
}

namespace {
// The native-advert record of a host message, or nothing (with the host's failure line and our
// reason in the log) when it does not read.
std::optional<TarnelNaviteAdData> ReadNativeRecord(const std::string& record, const char* failLine,
                                                   const char* where) {
    std::string error;
    std::optional<TarnelNaviteAdData> data = TarnelNaviteAdData::FromJson(record, error);
    if (!data) {
        Log::Info(failLine);
        Log::Warning(where, ": ", error);
    }
    return data;
}
}  // namespace

void ClientIdeMessage::callNaviteData(const std::string& record) {
    Log::Info("接受到调用命令================>");
    // The view is looked up before the record is parsed, so without one the record is not read at
    // all.
    INativeAdView* view = engine::Object::FindObjectOfType<INativeAdView>();
    if (!view) {
        Log::Info("请添加广告预制体");
        return;
    }
    if (auto data = ReadNativeRecord(record, "原生加载失败", "callNaviteData")) view->showNativeAD(*data);
}

void ClientIdeMessage::callIconNaviteData(const std::string& record) {
    INativeAdIconView* view = engine::Object::FindObjectOfType<INativeAdIconView>();
    if (!view) {
        Log::Info("请添加广告预制体");
        return;
    }
    if (auto data = ReadNativeRecord(record, "原生ICON加载失败", "callIconNaviteData"))
        view->showNativeAD(*data);
}

void ClientIdeMessage::IconSetActive(const std::string& show) {
    INativeAdIconView* view = engine::Object::FindObjectOfType<INativeAdIconView>();
    if (!view) {
        Log::Info("请添加ICON广告预制体");
        return;
    }
    // Only the exact text "true" shows the icon; "True", "1" and an empty text all hide it.
    view->setIconShow(show == "true");
}

void ClientIdeMessage::hideIconNavite(const std::string&) {
    INativeAdIconView* view = engine::Object::FindObjectOfType<INativeAdIconView>();
    if (!view) {
        Log::Info("请添加ICON广告预制体");
        return;
    }
    view->onCallNativeClose();
}

void ClientIdeMessage::hideNavite(const std::string&) {
    INativeAdView* view = engine::Object::FindObjectOfType<INativeAdView>();
    if (!view) {
        Log::Info("请添加广告预制体");
        return;
    }
    view->onCallNativeClose();
}

void ClientIdeMessage::callSHowPP(const std::string& text) {
    TarnPrivacyPolicy* pp = engine::Object::FindObjectOfType<TarnPrivacyPolicy>();
    if (!pp) {
        Log::Warning("callSHowPP: no privacy-consent screen in the scene");
        return;
    }
    // Only the exact text "jump" goes on into the game; any other text, an empty one included,
    // shows the consent screen.
    if (text == "jump")
        pp->openGame();
    else
        pp->showPPScene();
}

}  // namespace toyfront
