#pragma once
// A singleton whose object survives scene loads, so the first one created normally holds the
// slot for the whole run and copies placed in later scenes remove themselves.
#include "engine/core/GameObject.h"
#include "game/profile/Singleton.h"

namespace toyfront {

template <class T>
class SingletonPersistant : public Singleton<T> {
public:
    void GameSetup() override {
        engine::Object::DontDestroyOnLoad(this->gameObject());
        Singleton<T>::GameSetup();
    }

protected:
    SingletonPersistant() = default;
};

}  // namespace toyfront
