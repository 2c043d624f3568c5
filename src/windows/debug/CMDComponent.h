#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "messages/PLAYERINFO.h"
#include "platform/uikit/EventListener.h"
#include "platform/uikit/UITextInput.h"
#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"

namespace diceboard {

// The debug console on the main window: a line "TYPE NUM" typed into the main window's
// input `gmText` and ended by a line break (or the send button `gmBtn`) is a command.
// Type 2 is kept on the device (read through GetCode); every other type goes to the
// server as PLAYERINFO_CS_GM_PROTO. Either way OnCmdCall fires with the type. Commands
// are taken only while the chosen server entry's "is_gm" reads as 1; otherwise a
// finished line is emptied, logged and nothing else happens.
class CMDComponent : public SingletonTemplate<CMDComponent>, public I_Manager {
  public:
    CMDComponent();

    // The main window's input; none while no main window is bound.
    std::shared_ptr<platform::uikit::UITextInput> gmText;
    // The one debug-command request, reused for every line.
    PLAYERINFO_CS_GM_PROTO sendProto;
    // Command type to number, for the commands kept on the device.
    std::map<int, int> Data;

    // Each run, once the main window is open: empties Data and binds the console to the
    // open main window "MainUI" (nothing when none is open).
    void Init() override;
    // Takes the console's handlers off the input and the stage's key presses.
    void Dispose() override;

    void OnClickSendBtn();
    // Runs a finished line (text up to the first line break).
    void OnChanged();
    // Any key press on the stage focuses the input.
    void OpenGM();
    void FocusInFun();
    void FocusOutFun();

    // The number kept for a type; 0 when none.
    int GetCode(int code) const;
    // The text read as a decimal integer; 0 when it is not one.
    static int Conver2Int(std::string_view text);

  private:
    void Bind();

    using Handler = platform::uikit::EventListener::Callback0;
    // The singleton lives for the whole process; its handlers are made once so that
    // removing them finds exactly what was added.
    Handler onChanged_;
    Handler openGM_;
    Handler focusIn_;
    Handler focusOut_;
    Handler sendClick_;
};

}  // namespace diceboard
