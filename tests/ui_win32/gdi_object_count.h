#pragma once
// clang-format off
#include <windows.h>
#include <winternl.h>
// clang-format on

#include <cstdint>

namespace halvane::testing_win32 {

// The GDI objects this process holds, as the system counts them (GetGuiResources); where the
// system answers nothing (Wine's is a stub), the entries in use in the process's own GDI handle
// table, which Wine keeps where Windows does (PEB::GdiSharedHandleTable). -1 when neither
// answers.
inline int GdiObjectCount() {
  if (const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); counted > 0)
    return static_cast<int>(counted);
#if defined(_WIN64)
  // The entry's layout and the table's place in the 64-bit PEB, as both systems have them.
  struct HandleEntry {
    std::uint64_t object;
    std::uint32_t owner;
    std::uint16_t unique;
    std::uint8_t type;  // 0: a free entry
    std::uint8_t flags;
    std::uint64_t userPointer;
  };
  static_assert(sizeof(HandleEntry) == 24);
  constexpr std::size_t kTableInPeb = 0xF8;
  constexpr int kHandles = 0x10000;
  using QueryProcess = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, void*, ULONG, ULONG*);
  const auto query = reinterpret_cast<QueryProcess>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
  PROCESS_BASIC_INFORMATION process{};
  if (query == nullptr ||
      query(GetCurrentProcess(), ProcessBasicInformation, &process, sizeof(process), nullptr) != 0)
    return -1;
  const auto* peb = reinterpret_cast<const char*>(process.PebBaseAddress);
  const auto* table = *reinterpret_cast<const HandleEntry* const*>(peb + kTableInPeb);
  if (table == nullptr)
    return -1;
  int used = 0;
  for (int index = 0; index < kHandles; ++index)
    used += table[index].type != 0 ? 1 : 0;
  return used;
#else
  return -1;
#endif
}

}  // namespace halvane::testing_win32
