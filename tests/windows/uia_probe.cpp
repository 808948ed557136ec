// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Reads a top-level window's own element through UI Automation from another process, as a
// Windows screen reader reaches a window first, and prints what it got.
//
// usage: uia_probe.exe "Window title" [seconds to wait for the window, 20]
//
// It goes through uiautomationcore.dll's flat client functions (UiaNodeFromHandle,
// UiaGetPropertyValue): Wine has no IUIAutomation client object, and the first step to a
// child of a Qt window never returns under Wine and leaves the program's GUI thread stuck
// (docs/testing.md), so the window's own element is all it reads. Standard output:
//   "# ..." lines: what was called and how it went, a failure with its HRESULT;
//   "# the window's FrameworkId: "..."" when the provider gives one;
//   one element line, CONTROL-TYPE<TAB>NAME: the UIA control type's name (or its number when
//     it has none here) and the Name property, tabs and line breaks printed as spaces.
// Exits 0 when the window's element was read, 2 on a usage error or when the window or its
// element could not be had, 3 when a call did not return within 15 s (the line before says
// which).

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <ole2.h>
#include <oleauto.h>
#include <string>
#include <windows.h>

namespace {

constexpr int controlTypePropertyId = 30003;
constexpr int namePropertyId = 30005;
constexpr int frameworkIdPropertyId = 30024;

std::string hresultText(HRESULT hr) {
    char text[64];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(hr));
    const char* name = hr == S_OK            ? "S_OK"
                       : hr == E_NOTIMPL     ? "E_NOTIMPL"
                       : hr == E_FAIL        ? "E_FAIL"
                       : hr == E_INVALIDARG  ? "E_INVALIDARG"
                       : hr == E_NOINTERFACE ? "E_NOINTERFACE"
                                             : nullptr;
    return name != nullptr ? std::string(text) + " (" + name + ")" : std::string(text);
}

void note(const char* call, HRESULT hr) {
    std::printf("# %s: %s\n", call, hresultText(hr).c_str());
}

// A call into the program read can hang under Wine. Each call names itself here first, and a
// watchdog thread ends this program when one has not returned within callTimeoutMs.
constexpr DWORD callTimeoutMs = 15000;
std::atomic<const char*> currentCall{nullptr};
std::atomic<unsigned> callCount{0};

void calling(const char* call) {
    currentCall = call;
    ++callCount;
}

DWORD WINAPI watchdog(void*) {
    unsigned seen = callCount;
    DWORD quiet = 0;
    for (;;) {
        Sleep(100);
        const unsigned now = callCount;
        quiet = now == seen ? quiet + 100 : 0;
        seen = now;
        const char* call = currentCall;
        if (quiet >= callTimeoutMs && call != nullptr) {
            std::printf("# %s: no answer within %lu s, stopped there\n", call,
                        static_cast<unsigned long>(callTimeoutMs / 1000));
            ExitProcess(3);
        }
    }
}

// UTF-8 of a wide string, tabs and line breaks made spaces so that one element stays one line.
std::string printable(const wchar_t* text, int length) {
    if (text == nullptr || length <= 0)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return out;
}

const char* controlTypeName(int id) {
    static const char* const names[] = {
        "Button",      "Calendar",    "CheckBox",  "ComboBox",     "Edit",     "Hyperlink",
        "Image",       "ListItem",    "List",      "Menu",         "MenuBar",  "MenuItem",
        "ProgressBar", "RadioButton", "ScrollBar", "Slider",       "Spinner",  "StatusBar",
        "Tab",         "TabItem",     "Text",      "ToolBar",      "ToolTip",  "Tree",
        "TreeItem",    "Custom",      "Group",     "Thumb",        "DataGrid", "DataItem",
        "Document",    "SplitButton", "Window",    "Pane",         "Header",   "HeaderItem",
        "Table",       "TitleBar",    "Separator", "SemanticZoom", "AppBar"};
    const int index = id - 50000;
    if (index >= 0 && index < static_cast<int>(sizeof names / sizeof names[0]))
        return names[index];
    return nullptr;
}

DECLARE_HANDLE(UiaNode);

// MinGW-w64's headers declare no UI Automation client function; these are looked up in
// uiautomationcore.dll.
struct FlatClient {
    HRESULT(WINAPI* nodeFromHandle)(HWND, UiaNode*) = nullptr;
    HRESULT(WINAPI* getPropertyValue)(UiaNode, int, VARIANT*) = nullptr;
    BOOL(WINAPI* nodeRelease)(UiaNode) = nullptr;

    template <typename F> static bool resolve(HMODULE core, F& function, const char* name) {
        function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(core, name)));
        if (function == nullptr)
            std::printf("# GetProcAddress(uiautomationcore.dll, %s): not exported\n", name);
        return function != nullptr;
    }

    bool load() {
        HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
        if (core == nullptr) {
            note("LoadLibraryW(uiautomationcore.dll)", HRESULT_FROM_WIN32(GetLastError()));
            return false;
        }
        bool ok = resolve(core, nodeFromHandle, "UiaNodeFromHandle");
        ok = resolve(core, getPropertyValue, "UiaGetPropertyValue") && ok;
        return resolve(core, nodeRelease, "UiaNodeRelease") && ok;
    }

    // A property of `node`: a string as it is, a number in decimal (also in `number`); empty
    // when the provider gives neither. False when the call failed.
    bool property(UiaNode node, int id, const char* what, std::string& out,
                  int* number = nullptr) const {
        VARIANT v;
        VariantInit(&v);
        calling(what);
        const HRESULT hr = getPropertyValue(node, id, &v);
        out.clear();
        if (FAILED(hr)) {
            note(what, hr);
            return false;
        }
        if (v.vt == VT_BSTR) {
            out = printable(v.bstrVal, static_cast<int>(SysStringLen(v.bstrVal)));
        } else if (v.vt == VT_I4) {
            out = std::to_string(v.lVal);
            if (number != nullptr)
                *number = v.lVal;
        }
        VariantClear(&v);
        return true;
    }
};

// Reads the window's own element. Returns false when it could not be had or read.
bool readWindow(HWND window) {
    FlatClient client;
    if (!client.load())
        return false;
    UiaNode node = nullptr;
    calling("UiaNodeFromHandle");
    const HRESULT hr = client.nodeFromHandle(window, &node);
    note("UiaNodeFromHandle", hr);
    if (FAILED(hr) || node == nullptr)
        return false;
    std::string framework;
    if (client.property(node, frameworkIdPropertyId, "UiaGetPropertyValue(FrameworkId)", framework))
        std::printf("# the window's FrameworkId: \"%s\"\n", framework.c_str());
    int type = 0;
    std::string typeText;
    std::string name;
    const bool read = client.property(node, controlTypePropertyId,
                                      "UiaGetPropertyValue(ControlType)", typeText, &type) &&
                      client.property(node, namePropertyId, "UiaGetPropertyValue(Name)", name);
    if (read) {
        const char* known = controlTypeName(type);
        std::printf("%s\t%s\n", known != nullptr ? known : typeText.c_str(), name.c_str());
    }
    client.nodeRelease(node);
    return read;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: uia_probe.exe \"Window title\" [seconds]\n");
        return 2;
    }
    const wchar_t* title = argv[1];
    const int seconds = argc == 3 ? _wtoi(argv[2]) : 20;

    HWND window = nullptr;
    for (int i = 0; i <= seconds * 10 && window == nullptr; ++i) {
        window = FindWindowW(nullptr, title);
        if (window == nullptr)
            Sleep(100);
    }
    if (window == nullptr) {
        std::printf("# FindWindowW: no top-level window titled \"%s\" within %d s\n",
                    printable(title, static_cast<int>(wcslen(title))).c_str(), seconds);
        return 2;
    }

    const HRESULT hr = CoInitialize(nullptr);
    note("CoInitialize", hr);
    if (FAILED(hr))
        return 2;
    CloseHandle(CreateThread(nullptr, 0, watchdog, nullptr, 0, nullptr));
    const bool read = readWindow(window);
    CoUninitialize();
    return read ? 0 : 2;
}
