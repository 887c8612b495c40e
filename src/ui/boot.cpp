/*
 * Returns the default state, with the tunnel status check and profile loading started together as
 * one batch.
 */
#include "ui/boot.hpp"

namespace velk {

Boot boot() {
    return Boot{AppState{}, Task{Batch{{Task{op::CheckTunnelStatus{}}, Task{op::LoadProfile{}}}}}};
}

}  // namespace velk
