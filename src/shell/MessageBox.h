#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/NodeTemplate.h"
#include "platform/scene/Text.h"

namespace diceboard {

// The two-button question box of the update scene, built from the engine's own UI
// elements before any UI package is loaded. Closed boxes are kept and reused. A box is
// awaitable by a timed routine (co_await platform::scene::WaitFor(box)): it is done
// once it is no longer shown. Main thread only.
class MessageBox : public std::enable_shared_from_this<MessageBox> {
  public:
    // Called with true for the first button, false for the second.
    using Completed = std::function<void(bool)>;

    // The object template of the box: "Title", "Content/Text", "Buttons/Ok/Text" and
    // "Buttons/No/Text" are text labels, "Buttons/Ok" and "Buttons/No" buttons.
    static constexpr std::string_view kTemplatePath = "Assets/Res/Prefabs/MessageBox";

    // Boxes on screen, and closed boxes kept for reuse.
    inline static std::vector<std::shared_ptr<MessageBox>> _showed;
    inline static std::vector<std::shared_ptr<MessageBox>> _hidden;

    // Shows a box, reusing the first closed one when there is one.
    static std::shared_ptr<MessageBox> Show(std::string_view title, std::string_view content,
                                            Completed completed, std::string_view ok,
                                            std::string_view no);
    // Closes every box on screen without answering; their callbacks do not run.
    static void CloseAll();
    // Destroys every box, the closed ones first.
    static void Dispose();

    // The buttons' click handlers.
    void OnClickOk() { HandleEvent(true); }
    void OnClickNo() { HandleEvent(false); }
    // Records the answer, closes the box, then runs the callback once.
    void HandleEvent(bool isOk);
    void Close();
    void Hide();
    void Init(std::string_view title, std::string_view content, std::string_view ok,
              std::string_view no);
    void Destroy();
    // Presses the first (ok) or second button as a tap would; false when it cannot be
    // pressed (the box is closed or has no such button).
    bool PressButton(bool ok);

    // The component of kind T on the node at `path` below the box's node; nullptr when
    // there is none.
    template <class T>
    std::shared_ptr<T> GetComponent(std::string_view path) const {
        auto at = gameObject_ ? gameObject_->FindChild(path) : nullptr;
        return at ? at->GetComponent<T>() : nullptr;
    }

    // The last answer.
    bool ok = false;
    Completed completed;

    const std::shared_ptr<platform::scene::Node>& gameObject() const { return gameObject_; }
    bool visible() const { return _visible; }
    // For timed routines: the box has been closed.
    bool IsDone() const { return !_visible; }

    // The box's layout, registered at kTemplatePath when nothing else is.
    static void BuildTemplate(platform::scene::Node& root);

  private:
    void Build();

    std::shared_ptr<platform::scene::Text> _content;
    std::shared_ptr<platform::scene::Text> _textNo;
    std::shared_ptr<platform::scene::Text> _textOk;
    std::shared_ptr<platform::scene::Text> _title;
    bool _visible = false;
    std::shared_ptr<platform::scene::NodeTemplate> template_;
    std::shared_ptr<platform::scene::Node> gameObject_;
};

}  // namespace diceboard
