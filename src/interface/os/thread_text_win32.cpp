// In a DLL built by MinGW, a thread_local with a destructor makes the process
// hang in its exit once a thread that used it has ended; a fiber-local slot
// frees the text at thread end instead.

#include <windows.h>

#include "os/thread_text.h"

namespace kpl {

namespace {

void WINAPI freeText(void* text) { delete static_cast<String*>(text); }

const DWORD g_slot = ::FlsAlloc(freeText);

}  // namespace

String& threadText() {
  auto* text = static_cast<String*>(::FlsGetValue(g_slot));
  if (text == nullptr) {
    text = new String;
    ::FlsSetValue(g_slot, text);
  }
  return *text;
}

}  // namespace kpl
