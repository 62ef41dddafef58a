#pragma once

#include "engine/net/AnimatorSync.h"

/// The animator synchroniser of a character: the peer that owns the character drives its animator's
/// parameters and triggers for everyone, not the host.
class OwnerNetworkAnimator : public AnimatorSync {
protected:
    bool IsServerAuthoritative() const override { return false; }
};
