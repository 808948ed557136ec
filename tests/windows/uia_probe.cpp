// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// Reads a top-level window through UI Automation from another process, the way a Windows
// screen reader does, and prints what it got.
//
// usage: uia_probe.exe [--class-factory] [--window-only] "Window title"
//                      [seconds to wait for the window, 20]
// --window-only reads the window's own element and goes no further down: under Wine 8 the
// first step to a child of a Qt window never returns and leaves the program's GUI thread
// stuck, so a test that goes on using the program reads no further.
//
// It reads the window twice: through the IUIAutomation client (CUIAutomation), as Narrator and
// NVDA do, and through uiautomationcore.dll's flat client functions (UiaNodeFromHandle,
// UiaNavigate, UiaGetPropertyValue), the layer under it. Standard output, in order:
//   "# ..." lines: what was called and how it went, each failure with its HRESULT once per
//     traversal;
//   "== SECTION" lines: which traversal the element lines below come from: ControlViewWalker,
//     RawViewWalker, FindAll (the IUIAutomation client) or UiaNavigate (the flat functions);
//   element lines: CONTROL-TYPE<TAB>NAME[<TAB>VALUE], CONTROL-TYPE the UIA control type's name
//     (or its number when it has none here), NAME the element's Name property, VALUE its
//     Value pattern's value for combo boxes and edits, where that can be read. The window
//     itself is the first element line of each traversal. Tabs and line breaks in names and
//     values are printed as spaces; lines end in a bare line feed.
// Exits 0 when a traversal reached an element below the window (or, with --window-only, the
// window's own element was read), 1 when none did, 2 on a usage
// error or when neither client could have the window's element, 3 when a call into the
// program read did not return within 15 s (the line before says which).
//
// MinGW-w64's headers declare none of the UI Automation client interfaces, so the few this
// program calls are declared here: each in its vtable order, with the slots it never calls
// kept as placeholders so that the ones it does call sit where the real interface has them.

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <ole2.h>
#include <oleauto.h>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

namespace {

constexpr GUID clsidCuiAutomation{
    0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
constexpr GUID clsidCuiAutomation8{
    0xe22ad333, 0xb25f, 0x460c, {0x83, 0xd0, 0x05, 0x81, 0x10, 0x73, 0x95, 0xc9}};
constexpr GUID iidIuiAutomation{
    0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
constexpr GUID iidIuiAutomationValuePattern{
    0xa94cd8b1, 0x0844, 0x4cd6, {0x9d, 0x2d, 0x64, 0x05, 0x37, 0xab, 0x39, 0xe9}};

constexpr int treeScopeDescendants = 0x04;
constexpr int valuePatternId = 10002;
constexpr int controlTypePropertyId = 30003;
constexpr int namePropertyId = 30005;
constexpr int frameworkIdPropertyId = 30024;
constexpr int valueValuePropertyId = 30045;
constexpr int comboBoxControlTypeId = 50003;
constexpr int editControlTypeId = 50004;

// A vtable slot this program never calls.
#define UNUSED_SLOT(n) virtual HRESULT STDMETHODCALLTYPE unused##n() = 0

struct IUIAutomationElement;

struct IUIAutomationCondition : IUnknown {};

struct IUIAutomationElementArray : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_Length(int* length) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetElement(int index, IUIAutomationElement** element) = 0;
};

struct IUIAutomationElement : IUnknown {
    UNUSED_SLOT(0); // SetFocus
    UNUSED_SLOT(1); // GetRuntimeId
    UNUSED_SLOT(2); // FindFirst
    virtual HRESULT STDMETHODCALLTYPE FindAll(int scope, IUIAutomationCondition* condition,
                                              IUIAutomationElementArray** found) = 0;
    UNUSED_SLOT(4); // FindFirstBuildCache
    UNUSED_SLOT(5); // FindAllBuildCache
    UNUSED_SLOT(6); // BuildUpdatedCache
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue(int propertyId, VARIANT* value) = 0;
    UNUSED_SLOT(8);  // GetCurrentPropertyValueEx
    UNUSED_SLOT(9);  // GetCachedPropertyValue
    UNUSED_SLOT(10); // GetCachedPropertyValueEx
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPatternAs(int patternId, REFIID riid,
                                                          void** pattern) = 0;
    UNUSED_SLOT(12); // GetCachedPatternAs
    UNUSED_SLOT(13); // GetCurrentPattern
    UNUSED_SLOT(14); // GetCachedPattern
    UNUSED_SLOT(15); // GetCachedParent
    UNUSED_SLOT(16); // GetCachedChildren
    UNUSED_SLOT(17); // get_CurrentProcessId
    virtual HRESULT STDMETHODCALLTYPE get_CurrentControlType(int* controlType) = 0;
    UNUSED_SLOT(19); // get_CurrentLocalizedControlType
    virtual HRESULT STDMETHODCALLTYPE get_CurrentName(BSTR* name) = 0;
};

struct IUIAutomationTreeWalker : IUnknown {
    UNUSED_SLOT(0); // GetParentElement
    virtual HRESULT STDMETHODCALLTYPE GetFirstChildElement(IUIAutomationElement* element,
                                                           IUIAutomationElement** first) = 0;
    UNUSED_SLOT(2); // GetLastChildElement
    virtual HRESULT STDMETHODCALLTYPE GetNextSiblingElement(IUIAutomationElement* element,
                                                            IUIAutomationElement** next) = 0;
};

struct IUIAutomationValuePattern : IUnknown {
    UNUSED_SLOT(0); // SetValue
    virtual HRESULT STDMETHODCALLTYPE get_CurrentValue(BSTR* value) = 0;
};

struct IUIAutomation : IUnknown {
    UNUSED_SLOT(0); // CompareElements
    UNUSED_SLOT(1); // CompareRuntimeIds
    UNUSED_SLOT(2); // GetRootElement
    virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(void* hwnd,
                                                        IUIAutomationElement** element) = 0;
    UNUSED_SLOT(4);  // ElementFromPoint
    UNUSED_SLOT(5);  // GetFocusedElement
    UNUSED_SLOT(6);  // GetRootElementBuildCache
    UNUSED_SLOT(7);  // ElementFromHandleBuildCache
    UNUSED_SLOT(8);  // ElementFromPointBuildCache
    UNUSED_SLOT(9);  // GetFocusedElementBuildCache
    UNUSED_SLOT(10); // CreateTreeWalker
    virtual HRESULT STDMETHODCALLTYPE get_ControlViewWalker(IUIAutomationTreeWalker** walker) = 0;
    UNUSED_SLOT(12); // get_ContentViewWalker
    virtual HRESULT STDMETHODCALLTYPE get_RawViewWalker(IUIAutomationTreeWalker** walker) = 0;
    UNUSED_SLOT(14); // get_RawViewCondition
    UNUSED_SLOT(15); // get_ControlViewCondition
    UNUSED_SLOT(16); // get_ContentViewCondition
    UNUSED_SLOT(17); // CreateCacheRequest
    virtual HRESULT STDMETHODCALLTYPE CreateTrueCondition(IUIAutomationCondition** condition) = 0;
};

#undef UNUSED_SLOT

// Holds one COM reference and releases it.
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { reset(); }
    T** out() {
        reset();
        return &p_;
    }
    void** outVoid() { return reinterpret_cast<void**>(out()); }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void swap(Ref& other) noexcept { std::swap(p_, other.p_); }
    void reset() {
        if (p_ != nullptr)
            p_->Release();
        p_ = nullptr;
    }

private:
    T* p_ = nullptr;
};

std::string hresultText(HRESULT hr) {
    struct Known {
        HRESULT hr;
        const char* name;
    };
    static const Known known[] = {
        {S_OK, "S_OK"},
        {S_FALSE, "S_FALSE"},
        {E_NOTIMPL, "E_NOTIMPL"},
        {E_NOINTERFACE, "E_NOINTERFACE"},
        {E_POINTER, "E_POINTER"},
        {E_FAIL, "E_FAIL"},
        {E_INVALIDARG, "E_INVALIDARG"},
        {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
        {E_ACCESSDENIED, "E_ACCESSDENIED"},
        {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG"},
        {CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE"},
        {CO_E_NOTINITIALIZED, "CO_E_NOTINITIALIZED"},
        {RPC_E_CHANGED_MODE, "RPC_E_CHANGED_MODE"},
        {RPC_E_DISCONNECTED, "RPC_E_DISCONNECTED"},
        {RPC_E_SERVER_DIED, "RPC_E_SERVER_DIED"},
        {RPC_E_CALL_REJECTED, "RPC_E_CALL_REJECTED"},
        {static_cast<HRESULT>(0x80040201), "UIA_E_ELEMENTNOTAVAILABLE"},
        {static_cast<HRESULT>(0x80040204), "UIA_E_NOTSUPPORTED"},
        {static_cast<HRESULT>(0x80131505), "UIA_E_TIMEOUT"},
    };
    char text[64];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(hr));
    for (const Known& k : known)
        if (k.hr == hr)
            return std::string(text) + " (" + k.name + ")";
    return text;
}

// A call into the program read can hang: Wine 8.0 deadlocks on some. Each such call names
// itself here first, and a watchdog thread ends this program when one has not returned within
// callTimeoutMs, saying which.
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

void note(const char* call, HRESULT hr) {
    std::printf("# %s: %s\n", call, hresultText(hr).c_str());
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

std::string takeBstr(BSTR text) {
    std::string out = printable(text, text != nullptr ? static_cast<int>(SysStringLen(text)) : 0);
    SysFreeString(text);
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

// Counts of the calls that failed on elements, printed once per traversal rather than once per
// element, so that a tree of a hundred elements does not print a hundred identical lines.
struct Failures {
    std::vector<std::pair<std::string, HRESULT>> seen;
    void add(const std::string& call, HRESULT hr) {
        for (const auto& s : seen)
            if (s.first == call && s.second == hr)
                return;
        seen.emplace_back(call, hr);
        note(call.c_str(), hr);
    }
};

// The Value pattern's value, tried first through the pattern and then as the ValueValue
// property; empty when neither answers.
bool readValue(IUIAutomationElement* element, std::string& value, Failures& failures) {
    Ref<IUIAutomationValuePattern> pattern;
    calling("GetCurrentPatternAs(Value)");
    HRESULT hr = element->GetCurrentPatternAs(valuePatternId, iidIuiAutomationValuePattern,
                                              pattern.outVoid());
    if (SUCCEEDED(hr) && pattern) {
        BSTR text = nullptr;
        calling("ValuePattern.get_CurrentValue");
        hr = pattern->get_CurrentValue(&text);
        if (SUCCEEDED(hr)) {
            value = takeBstr(text);
            return true;
        }
        failures.add("ValuePattern.get_CurrentValue", hr);
    } else {
        failures.add(SUCCEEDED(hr) ? "GetCurrentPatternAs(Value) gave no pattern"
                                   : "GetCurrentPatternAs(Value)",
                     hr);
    }
    VARIANT v;
    VariantInit(&v);
    calling("GetCurrentPropertyValue(ValueValue)");
    hr = element->GetCurrentPropertyValue(valueValuePropertyId, &v);
    if (SUCCEEDED(hr) && v.vt == VT_BSTR) {
        value = printable(v.bstrVal, static_cast<int>(SysStringLen(v.bstrVal)));
        VariantClear(&v);
        return true;
    }
    if (FAILED(hr))
        failures.add("GetCurrentPropertyValue(ValueValue)", hr);
    else
        std::printf("# GetCurrentPropertyValue(ValueValue): variant type %d, not a string\n",
                    static_cast<int>(v.vt));
    VariantClear(&v);
    return false;
}

void printElement(IUIAutomationElement* element, Failures& failures) {
    int type = 0;
    calling("get_CurrentControlType");
    HRESULT hr = element->get_CurrentControlType(&type);
    std::string typeText;
    if (FAILED(hr)) {
        failures.add("get_CurrentControlType", hr);
        typeText = "?";
    } else if (const char* name = controlTypeName(type)) {
        typeText = name;
    } else {
        typeText = std::to_string(type);
    }

    BSTR nameBstr = nullptr;
    calling("get_CurrentName");
    hr = element->get_CurrentName(&nameBstr);
    std::string name;
    if (SUCCEEDED(hr)) {
        name = takeBstr(nameBstr);
    } else {
        failures.add("get_CurrentName", hr);
        VARIANT v;
        VariantInit(&v);
        calling("GetCurrentPropertyValue(Name)");
        hr = element->GetCurrentPropertyValue(namePropertyId, &v);
        if (SUCCEEDED(hr) && v.vt == VT_BSTR)
            name = printable(v.bstrVal, static_cast<int>(SysStringLen(v.bstrVal)));
        else if (FAILED(hr))
            failures.add("GetCurrentPropertyValue(Name)", hr);
        VariantClear(&v);
    }

    std::string line = typeText + "\t" + name;
    std::string value;
    if ((type == comboBoxControlTypeId || type == editControlTypeId) &&
        readValue(element, value, failures))
        line += "\t" + value;
    std::printf("%s\n", line.c_str());
}

constexpr int maxDepth = 40;
constexpr int maxElements = 5000;

// Prints the element's descendants in the walker's order, depth first. Returns how many.
int walk(IUIAutomationTreeWalker* walker, IUIAutomationElement* parent, int depth,
         Failures& failures, int& budget) {
    if (depth > maxDepth) {
        std::printf("# deeper than %d levels: not walked further\n", maxDepth);
        return 0;
    }
    int count = 0;
    Ref<IUIAutomationElement> child;
    calling("TreeWalker.GetFirstChildElement");
    HRESULT hr = walker->GetFirstChildElement(parent, child.out());
    if (FAILED(hr))
        failures.add("TreeWalker.GetFirstChildElement", hr);
    while (SUCCEEDED(hr) && child && budget > 0) {
        --budget;
        ++count;
        printElement(child.get(), failures);
        count += walk(walker, child.get(), depth + 1, failures, budget);
        Ref<IUIAutomationElement> next;
        calling("TreeWalker.GetNextSiblingElement");
        hr = walker->GetNextSiblingElement(child.get(), next.out());
        if (FAILED(hr))
            failures.add("TreeWalker.GetNextSiblingElement", hr);
        child.swap(next);
    }
    return count;
}

// The UI Automation client object as a screen reader gets it, through COM's class registry,
// as CUIAutomation and then as CUIAutomation8. With classFactory set and neither class
// registered, it is then asked of uiautomationcore.dll's own class factory, which tells an
// implementation that is there but not registered from one that is not there at all. That is
// an option because Wine 8.0's DllGetClassObject there is an unimplemented stub, and calling
// one ends the process.
HRESULT createAutomation(Ref<IUIAutomation>& automation, bool classFactory) {
    calling("CoCreateInstance(CLSID_CUIAutomation)");
    HRESULT hr = CoCreateInstance(clsidCuiAutomation, nullptr, CLSCTX_INPROC_SERVER,
                                  iidIuiAutomation, automation.outVoid());
    note("CoCreateInstance(CLSID_CUIAutomation, IID_IUIAutomation)", hr);
    if (SUCCEEDED(hr))
        return hr;
    calling("CoCreateInstance(CLSID_CUIAutomation8)");
    hr = CoCreateInstance(clsidCuiAutomation8, nullptr, CLSCTX_INPROC_SERVER, iidIuiAutomation,
                          automation.outVoid());
    note("CoCreateInstance(CLSID_CUIAutomation8, IID_IUIAutomation)", hr);
    if (SUCCEEDED(hr) || !classFactory)
        return hr;

    HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    if (core == nullptr) {
        note("LoadLibraryW(uiautomationcore.dll)", HRESULT_FROM_WIN32(GetLastError()));
        return hr;
    }
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    auto getClassObject = reinterpret_cast<GetClassObject>(
        reinterpret_cast<void*>(GetProcAddress(core, "DllGetClassObject")));
    if (getClassObject == nullptr) {
        note("GetProcAddress(uiautomationcore.dll, DllGetClassObject)",
             HRESULT_FROM_WIN32(GetLastError()));
        return hr;
    }
    Ref<IClassFactory> factory;
    calling("DllGetClassObject(CLSID_CUIAutomation)");
    hr = getClassObject(clsidCuiAutomation, IID_IClassFactory, factory.outVoid());
    note("uiautomationcore.dll DllGetClassObject(CLSID_CUIAutomation)", hr);
    if (FAILED(hr) || !factory)
        return FAILED(hr) ? hr : E_FAIL;
    calling("IClassFactory.CreateInstance");
    hr = factory->CreateInstance(nullptr, iidIuiAutomation, automation.outVoid());
    note("IClassFactory.CreateInstance(IID_IUIAutomation)", hr);
    if (SUCCEEDED(hr))
        std::printf("# the client object came from the DLL, not from the class registry, where "
                    "a screen reader looks for it\n");
    return hr;
}

// Reads the window through the IUIAutomation client, as Narrator and NVDA do: the control
// view and the raw view walked, and every descendant found at once. Returns how many elements
// below the window the three reached, or -1 when the client or the window's element could not
// be had.
int readThroughComClient(HWND window, bool classFactory, bool windowOnly) {
    Ref<IUIAutomation> automation;
    HRESULT hr = createAutomation(automation, classFactory);
    if (FAILED(hr) || !automation)
        return -1;

    Ref<IUIAutomationElement> root;
    calling("ElementFromHandle");
    hr = automation->ElementFromHandle(window, root.out());
    note("ElementFromHandle", hr);
    if (FAILED(hr) || !root)
        return -1;
    VARIANT framework;
    VariantInit(&framework);
    calling("GetCurrentPropertyValue(FrameworkId)");
    hr = root->GetCurrentPropertyValue(frameworkIdPropertyId, &framework);
    if (SUCCEEDED(hr) && framework.vt == VT_BSTR)
        std::printf("# the window's FrameworkId: \"%s\"\n",
                    printable(framework.bstrVal, static_cast<int>(SysStringLen(framework.bstrVal)))
                        .c_str());
    else
        note("GetCurrentPropertyValue(FrameworkId) of the window", hr);
    VariantClear(&framework);
    if (windowOnly) {
        Failures failures;
        printElement(root.get(), failures);
        return 0;
    }

    int reached = 0;
    struct View {
        const char* name;
        HRESULT (STDMETHODCALLTYPE IUIAutomation::*get)(IUIAutomationTreeWalker**);
    };
    const View views[] = {{"ControlViewWalker", &IUIAutomation::get_ControlViewWalker},
                          {"RawViewWalker", &IUIAutomation::get_RawViewWalker}};
    for (const View& view : views) {
        std::printf("== %s\n", view.name);
        Failures failures;
        Ref<IUIAutomationTreeWalker> walker;
        calling(view.name);
        hr = (automation.get()->*view.get)(walker.out());
        if (FAILED(hr) || !walker) {
            note((std::string("get_") + view.name).c_str(), hr);
            continue;
        }
        printElement(root.get(), failures);
        int budget = maxElements;
        const int count = walk(walker.get(), root.get(), 0, failures, budget);
        std::printf("# %s: %d elements below the window\n", view.name, count);
        reached += count;
    }

    std::printf("== FindAll\n");
    Failures failures;
    Ref<IUIAutomationCondition> all;
    calling("CreateTrueCondition");
    hr = automation->CreateTrueCondition(all.out());
    if (FAILED(hr) || !all) {
        note("CreateTrueCondition", hr);
        return reached;
    }
    Ref<IUIAutomationElementArray> found;
    calling("FindAll");
    hr = root->FindAll(treeScopeDescendants, all.get(), found.out());
    int length = 0;
    if (SUCCEEDED(hr) && found) {
        calling("ElementArray.get_Length");
        hr = found->get_Length(&length);
    }
    if (FAILED(hr) || !found) {
        note("FindAll(TreeScope_Descendants, true condition)", hr);
        return reached;
    }
    for (int i = 0; i < length; ++i) {
        Ref<IUIAutomationElement> element;
        calling("ElementArray.GetElement");
        hr = found->GetElement(i, element.out());
        if (FAILED(hr) || !element) {
            failures.add("ElementArray.GetElement", hr);
            continue;
        }
        printElement(element.get(), failures);
    }
    std::printf("# FindAll: %d elements below the window\n", length);
    return reached + length;
}

// uiautomationcore.dll's flat client functions: the layer under IUIAutomation, which .NET's
// UI Automation client calls directly. Where the COM client is missing, they still say whether
// the program's provider answers from another process.
DECLARE_HANDLE(UiaNode);

struct UiaTrueCondition {
    int conditionType = 0; // ConditionType_True
};

struct UiaCacheRequestData {
    UiaTrueCondition* viewCondition;
    int scope;
    int* properties;
    int propertyCount;
    int* patterns;
    int patternCount;
    int elementMode;
};

constexpr int navigateNextSibling = 1;
constexpr int navigateFirstChild = 3;
constexpr int treeScopeElement = 0x01;
constexpr int elementModeFull = 1;

struct FlatClient {
    HRESULT(WINAPI* nodeFromHandle)(HWND, UiaNode*) = nullptr;
    HRESULT(WINAPI* getPropertyValue)(UiaNode, int, VARIANT*) = nullptr;
    HRESULT(WINAPI* navigate)
    (UiaNode, int, UiaTrueCondition*, UiaCacheRequestData*, SAFEARRAY**, BSTR*) = nullptr;
    HRESULT(WINAPI* nodeFromVariant)(VARIANT*, UiaNode*) = nullptr;
    BOOL(WINAPI* nodeRelease)(UiaNode) = nullptr;
    HRESULT(WINAPI* notSupportedValue)(IUnknown**) = nullptr;
    IUnknown* notSupported = nullptr;

    template <typename F> bool resolve(HMODULE core, F& function, const char* name) {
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
        ok = resolve(core, navigate, "UiaNavigate") && ok;
        ok = resolve(core, nodeFromVariant, "UiaHUiaNodeFromVariant") && ok;
        ok = resolve(core, nodeRelease, "UiaNodeRelease") && ok;
        ok = resolve(core, notSupportedValue, "UiaGetReservedNotSupportedValue") && ok;
        if (ok) {
            const HRESULT hr = notSupportedValue(&notSupported);
            if (FAILED(hr))
                note("UiaGetReservedNotSupportedValue", hr);
        }
        return ok;
    }

    // A property as text in out: a string as it is, a number in decimal, "(not supported)" for
    // the reserved value that says the provider does not have it. False when the call failed.
    bool property(UiaNode node, int id, const char* what, Failures& failures, std::string& out,
                  int* number = nullptr) const {
        VARIANT v;
        VariantInit(&v);
        calling(what);
        const HRESULT hr = getPropertyValue(node, id, &v);
        out.clear();
        if (FAILED(hr)) {
            failures.add(what, hr);
            return false;
        }
        if (v.vt == VT_BSTR) {
            out = printable(v.bstrVal, static_cast<int>(SysStringLen(v.bstrVal)));
        } else if (v.vt == VT_I4) {
            out = std::to_string(v.lVal);
            if (number != nullptr)
                *number = v.lVal;
        } else if (v.vt == VT_UNKNOWN && v.punkVal == notSupported) {
            out = "(not supported)";
        } else if (v.vt != VT_EMPTY) {
            out = "(variant type " + std::to_string(v.vt) + ")";
        }
        VariantClear(&v);
        return true;
    }

    void print(UiaNode node, Failures& failures) const {
        int type = 0;
        std::string typeText;
        std::string name;
        std::string value;
        property(node, controlTypePropertyId, "UiaGetPropertyValue(ControlType)", failures,
                 typeText, &type);
        if (const char* known = controlTypeName(type))
            typeText = known;
        else if (typeText.empty())
            typeText = "?";
        property(node, namePropertyId, "UiaGetPropertyValue(Name)", failures, name);
        std::string line = typeText + "\t" + name;
        if ((type == comboBoxControlTypeId || type == editControlTypeId) &&
            property(node, valueValuePropertyId, "UiaGetPropertyValue(ValueValue)", failures,
                     value))
            line += "\t" + value;
        std::printf("%s\n", line.c_str());
    }

    // The node UiaNavigate went to from node, or null at the end of a list. The caller
    // releases it.
    UiaNode step(UiaNode node, int direction, Failures& failures) const {
        UiaTrueCondition all;
        UiaCacheRequestData request{&all, treeScopeElement, nullptr, 0, nullptr,
                                    0,    elementModeFull};
        SAFEARRAY* data = nullptr;
        BSTR structure = nullptr;
        calling(direction == navigateFirstChild ? "UiaNavigate(FirstChild)"
                                                : "UiaNavigate(NextSibling)");
        HRESULT hr = navigate(node, direction, &all, &request, &data, &structure);
        SysFreeString(structure);
        if (FAILED(hr)) {
            failures.add(direction == navigateFirstChild ? "UiaNavigate(FirstChild)"
                                                         : "UiaNavigate(NextSibling)",
                         hr);
            return nullptr;
        }
        if (data == nullptr)
            return nullptr;
        UiaNode next = nullptr;
        LONG index[2] = {0, 0};
        VARIANT v;
        VariantInit(&v);
        hr = SafeArrayGetElement(data, index, &v);
        if (SUCCEEDED(hr))
            hr = nodeFromVariant(&v, &next);
        if (FAILED(hr))
            failures.add("the node in UiaNavigate's data", hr);
        VariantClear(&v);
        SafeArrayDestroy(data);
        return next;
    }

    int walk(UiaNode parent, int depth, Failures& failures, int& budget) const {
        if (depth > maxDepth) {
            std::printf("# deeper than %d levels: not walked further\n", maxDepth);
            return 0;
        }
        int count = 0;
        UiaNode child = step(parent, navigateFirstChild, failures);
        while (child != nullptr && budget > 0) {
            --budget;
            ++count;
            print(child, failures);
            count += walk(child, depth + 1, failures, budget);
            UiaNode next = step(child, navigateNextSibling, failures);
            nodeRelease(child);
            child = next;
        }
        if (child != nullptr)
            nodeRelease(child);
        return count;
    }
};

// Reads the window through the flat client functions, walking it with UiaNavigate. Returns
// how many elements below the window it reached, or -1 when the window's node could not be had.
int readThroughFlatClient(HWND window, bool windowOnly) {
    std::printf("== UiaNavigate\n");
    FlatClient client;
    if (!client.load())
        return -1;
    UiaNode root = nullptr;
    calling("UiaNodeFromHandle");
    HRESULT hr = client.nodeFromHandle(window, &root);
    note("UiaNodeFromHandle", hr);
    if (FAILED(hr) || root == nullptr) {
        if (client.notSupported != nullptr)
            client.notSupported->Release();
        return -1;
    }
    Failures failures;
    std::string framework;
    if (client.property(root, frameworkIdPropertyId, "UiaGetPropertyValue(FrameworkId)", failures,
                        framework))
        std::printf("# the window's FrameworkId: \"%s\"\n", framework.c_str());
    client.print(root, failures);
    int budget = maxElements;
    const int count = windowOnly ? 0 : client.walk(root, 0, failures, budget);
    std::printf("# UiaNavigate: %d elements below the window\n", count);
    client.nodeRelease(root);
    if (client.notSupported != nullptr)
        client.notSupported->Release();
    return count;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    _setmode(_fileno(stdout), _O_BINARY);
    bool classFactory = false;
    bool windowOnly = false;
    int first = 1;
    for (; first < argc && std::wstring(argv[first]).starts_with(L"--"); ++first) {
        const std::wstring option = argv[first];
        if (option == L"--class-factory")
            classFactory = true;
        else if (option == L"--window-only")
            windowOnly = true;
        else
            break;
    }
    if (argc - first < 1 || argc - first > 2) {
        std::fprintf(stderr, "usage: uia_probe.exe [--class-factory] [--window-only] \"Window "
                             "title\" [seconds]\n");
        return 2;
    }
    const wchar_t* title = argv[first];
    const int seconds = argc - first == 2 ? _wtoi(argv[first + 1]) : 20;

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
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t className[256] = {};
    GetClassNameW(window, className, 256);
    std::printf("# window %p, class \"%s\", process %lu\n", static_cast<void*>(window),
                printable(className, static_cast<int>(wcslen(className))).c_str(),
                static_cast<unsigned long>(pid));

    const HRESULT hr = CoInitialize(nullptr);
    note("CoInitialize", hr);
    if (FAILED(hr))
        return 2;
    CloseHandle(CreateThread(nullptr, 0, watchdog, nullptr, 0, nullptr));
    const int com = readThroughComClient(window, classFactory, windowOnly);
    const int flat = readThroughFlatClient(window, windowOnly);
    CoUninitialize();
    if (com < 0 && flat < 0)
        return 2;
    return windowOnly || com > 0 || flat > 0 ? 0 : 1;
}
