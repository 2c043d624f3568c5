/*
 * Builds question boxes from a node template and recycles them between two shared lists, _showed
 * and _hidden. Show takes the front of _hidden or builds a new box, and Init fills the labels and
 * appends the box to _showed. A click arrives at HandleEvent, which moves the box back to _hidden
 * through Close before it hands the answer to the callback. Dispose empties both lists and
 * destroys the nodes.
 */
#include "shell/MessageBox.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Button.h"

namespace diceboard {

using platform::scene::Button;
using platform::scene::Node;
using platform::scene::NodeTemplate;
using platform::scene::Text;

namespace {

std::shared_ptr<Node> Child(Node& parent, std::string name) {
    auto node = Node::Create(std::move(name));
    node->SetParent(parent.shared_from_this());
    return node;
}

}  // namespace

void MessageBox::BuildTemplate(Node& root) {
    Child(root, "Title")->AddComponent<Text>();
    Child(*Child(root, "Content"), "Text")->AddComponent<Text>();
    auto buttons = Child(root, "Buttons");
    for (const char* name : {"Ok", "No"}) {
        auto button = Child(*buttons, name);
        button->AddComponent<Button>();
        Child(*button, "Text")->AddComponent<Text>();
    }
}

std::shared_ptr<MessageBox> MessageBox::Show(std::string_view title, std::string_view content,
                                             Completed completed, std::string_view ok,
                                             std::string_view no) {
    if (!_hidden.empty()) {
        auto box = _hidden.front();
        box->completed = std::move(completed);
        box->Init(title, content, ok, no);
        if (box->gameObject_) {
            box->gameObject_->SetActive(true);
        }
        _hidden.erase(_hidden.begin());
        return box;
    }
    auto box = std::make_shared<MessageBox>();
    box->_visible = true;
    // Build and Init need a shared_ptr that already owns the box: in a constructor weak_from_this
    // would be empty and shared_from_this would throw.
    box->Build();
    box->completed = std::move(completed);
    box->Init(title, content, ok, no);
    return box;
}

void MessageBox::Build() {
    if (!NodeTemplate::IsRegistered(kTemplatePath)) {
        NodeTemplate::Register(std::string(kTemplatePath), &MessageBox::BuildTemplate);
    }
    template_ = NodeTemplate::Load(kTemplatePath);
    if (template_ == nullptr) {
        return;  // logged; the box has no node and cannot be answered
    }
    gameObject_ = template_->Instantiate();
    gameObject_->DontDestroyOnLoad();
    _title = GetComponent<Text>("Title");
    _content = GetComponent<Text>("Content/Text");
    _textOk = GetComponent<Text>("Buttons/Ok/Text");
    _textNo = GetComponent<Text>("Buttons/No/Text");
    // The node, and with it the buttons, belongs to the box: hold the box weakly.
    std::weak_ptr<MessageBox> self = weak_from_this();
    if (auto button = GetComponent<Button>("Buttons/Ok")) {
        button->onClick.AddListener([self] {
            if (auto box = self.lock()) {
                box->OnClickOk();
            }
        });
    }
    if (auto button = GetComponent<Button>("Buttons/No")) {
        button->onClick.AddListener([self] {
            if (auto box = self.lock()) {
                box->OnClickNo();
            }
        });
    }
    if (!_title || !_content || !_textOk || !_textNo) {
        platform::Log::Errorf("[MessageBox] {}: the template lacks a label", kTemplatePath);
    }
}

void MessageBox::CloseAll() {
    // Calls Hide rather than Close, because Close erases from _showed and would invalidate this
    // loop's iterators.
    for (auto& box : _showed) {
        box->Hide();
        _hidden.push_back(box);
    }
    _showed.clear();
}

void MessageBox::Dispose() {
    // The lists are emptied into locals first, so code that runs during a Destroy finds no box to
    // reuse or close.
    auto hidden = std::move(_hidden);
    auto showed = std::move(_showed);
    _hidden.clear();
    _showed.clear();
    for (auto& box : hidden) {
        box->Destroy();
    }
    for (auto& box : showed) {
        box->Destroy();
    }
}

void MessageBox::HandleEvent(bool isOk) {
    ok = isOk;
    Close();
    // Taken before it runs: the callback may show the next box, which can be this one
    // again with a callback of its own.
    if (auto callback = std::move(completed)) {
        // A moved-from std::function has an unspecified value, so it is cleared to keep a second
        // click from running it. This must come before the call: if the callback shows this box
        // again, clearing afterwards would wipe the new callback.
        completed = nullptr;
        callback(isOk);
    }
}

void MessageBox::Close() {
    Hide();
    auto self = shared_from_this();
    auto at = std::find(_showed.begin(), _showed.end(), self);
    // Without this check a second Close would put the box into _hidden twice, and two Show calls
    // would then share one box.
    if (at == _showed.end()) {
        return;  // already closed
    }
    _showed.erase(at);
    _hidden.push_back(self);
}

void MessageBox::Hide() {
    if (gameObject_) {
        gameObject_->SetActive(false);
    }
    _visible = false;
}

void MessageBox::Init(std::string_view title, std::string_view content, std::string_view ok,
                      std::string_view no) {
    // Labels the template lacks are skipped; the box is still listed and counts as visible.
    if (_title) {
        _title->text = title;
    }
    if (_content) {
        _content->text = content;
    }
    if (_textOk) {
        _textOk->text = ok;
    }
    if (_textNo) {
        _textNo->text = no;
    }
    // Appends without looking for a duplicate, so the box must not be in _showed already; Show
    // keeps to this by passing only new or hidden boxes.
    _showed.push_back(shared_from_this());
    _visible = true;
}

bool MessageBox::PressButton(bool isOk) {
    // Looked up by path on each press, so after Destroy, when there is no node, the result is
    // false.
    auto button = GetComponent<Button>(isOk ? "Buttons/Ok" : "Buttons/No");
    return button != nullptr && button->Press();
}

// Leaves the lists and the pending callback alone; Dispose takes the box off the lists beforehand.
void MessageBox::Destroy() {
    template_.reset();
    _title.reset();
    _content.reset();
    _textOk.reset();
    _textNo.reset();
    if (gameObject_) {
        gameObject_->Destroy();
    }
    gameObject_.reset();
    _visible = false;
}

}  // namespace diceboard
