#pragma once

#include "engine/scene/Application.h"

/// Copies the record to the cloud key-value store after every successful save, under the player's account
/// id, once signed in to the cloud services anonymously.
class CloudSaveMirror : public Component {
protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void InitializeCloudServices();
    void MirrorDataToCloud();
    void WriteMirror();
};
