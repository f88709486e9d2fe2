#pragma once
// Handing work back to the main thread, where GTK, WebKit and the page's replies live.
// Workers of the pool finish their requests through it.

#include <functional>

namespace trevanquil {

// Runs `work` on the main loop's thread: soon, from any thread (never inside this call,
// even on the main thread).
void post_to_main_thread(std::function<void()> work);

}  // namespace trevanquil
