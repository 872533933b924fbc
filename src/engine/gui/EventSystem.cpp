// EventSystem: the press, drag and release sequence, selection and the taps' lookup.
#include "engine/gui/EventSystem.h"

#include <climits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Selectable.h"

namespace engine::gui {
namespace {

// Turns the frame's queued pointer events into calls on UI components, and keeps track of the
// selected control. BeginFrame lays out the canvases, checks the selection, then feeds each event
// to PointerDown, PointerMove or PointerUp. These share one press_, whose receivers are chosen
// when the pointer lands and keep getting the events wherever it goes. Every handler call goes
// through Send, which checks again that the receiver still exists and is enabled. Locate
// separately finds an element by name and reports whether something covers it.
EventSystem*& CurrentSystem() {
    static EventSystem* current = nullptr;
    return current;
}

// The first active, enabled component implementing H on `from` or above it.
template <class H>
Component* FindReceiver(GameObject* from) {
    // Walks from the hit element to the root, so a press on a label inside a button reaches the
    // button. A disabled component is passed over and the search continues upwards.
    for (Transform* t = from ? &from->transform : nullptr; t; t = t->Parent()) {
        for (const auto& c : t->gameObject().Components()) {
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return c.get();
        }
    }
    return nullptr;
}

// Calls the receiver if it is still alive, active and an H. Receivers are stored between events,
// so an earlier handler may have destroyed or disabled them; the call is then skipped silently.
template <class H, class Call>
void Send(const Ref<Component>& receiver, Call&& call) {
    Component* c = receiver.Get();
    if (!c || !c->IsActiveAndEnabled()) return;
    // The receiver may have been found through another interface, as when a click receiver stands
    // in for the down receiver, so lacking H is normal.
    H* handler = dynamic_cast<H*>(c);
    if (!handler) return;
    if (Runtime::HasCurrent()) {
        Runtime::Current().SafeCall(*c, "UI event", [&] { call(*handler); });
    } else {
        call(*handler);
    }
}

GameObject* ObjectOf(RectTransform* rect) { return rect ? &rect->gameObject() : nullptr; }

}  // namespace

// previous_ is initialized from the current system before the body replaces it, so nested systems
// form a chain that the destructor unwinds.
EventSystem::EventSystem(Runtime* runtime, int order) : runtime_(runtime), previous_(CurrentSystem()) {
    CurrentSystem() = this;
    UiLocator::SetCurrent(this);
    if (runtime_) runtime_->AddSystem(*this, order);
}

EventSystem::~EventSystem() {
    if (runtime_) runtime_->RemoveSystem(*this);
    // Only the current system hands over to its predecessor. The locator is updated afterwards, so
    // it receives the restored system.
    if (CurrentSystem() == this) CurrentSystem() = previous_;
    if (UiLocator::Current() == this) UiLocator::SetCurrent(CurrentSystem());
}

EventSystem* EventSystem::Current() { return CurrentSystem(); }

void EventSystem::LayoutAll() {
    for (Canvas* canvas : Canvas::ShownCanvases()) canvas->Layout();
}

RectTransform* EventSystem::HitTest(Vector2 screen) {
    const auto& canvases = Canvas::ShownCanvases();
    // The list runs from bottom to top, so it is searched backwards and the uppermost canvas with
    // a hit wins.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (RectTransform* hit = (*it)->HitTest(screen)) return hit;
    }
    return nullptr;
}

void EventSystem::BeginFrame() {
    // Laid out before any event is handled, so hit tests use this frame's positions and screen
    // size.
    LayoutAll();
    ValidateSelection();
    const Input* input = Input::Current();
    if (!input) return;
    for (const InputQueue::Entry& e : input->FrameEvents().Entries()) {
        if (e.isPointer) Process(e.pointer);
    }
    // Checked after the queue is drained: a press still active while the pointer is no longer held
    // had no release event, so it ends without a click.
    if (press_.active && !input->PointerHeld()) CancelPress();
}

void EventSystem::Process(const PointerEvent& e) {
    switch (e.phase) {
        case PointerPhase::DOWN: PointerDown(e.position); break;
        case PointerPhase::MOVE: PointerMove(e.position); break;
        case PointerPhase::UP: PointerUp(e.position); break;
    }
}

void EventSystem::PointerDown(Vector2 p) {
    if (press_.active) CancelPress();  // one finger: a landing means the last press is over
    position_ = p;
    GameObject* hit = ObjectOf(HitTest(p));
    // A press on something other than the selected control lets the selection go; the control
    // pressed selects itself if it can.
    Component* selectable = FindReceiver<Selectable>(hit);
    // Runs before the new press is sent, so the old control hears OnDeselect before anything hears
    // OnPointerDown. A press on empty space also clears the selection.
    if (!selectable || selectable != static_cast<Component*>(selected_.Get())) SetSelected(nullptr);

    press_ = Press{};
    press_.active = true;
    press_.data.position = press_.data.pressPosition = p;
    press_.data.pressed = Ref<GameObject>(hit);
    press_.clickReceiver = Ref<Component>(FindReceiver<IPointerClickHandler>(hit));
    press_.dragReceiver = Ref<Component>(FindReceiver<IDragHandler>(hit));
    Component* down = FindReceiver<IPointerDownHandler>(hit);
    // Without a down handler the click receiver takes this role, so it is still offered the
    // matching release and still loses the press when another component starts a drag.
    press_.downReceiver = Ref<Component>(down ? down : press_.clickReceiver.Get());
    press_.eligibleForClick = true;
    Send<IPointerDownHandler>(press_.downReceiver, [&](IPointerDownHandler& h) { h.OnPointerDown(press_.data); });
}

void EventSystem::PointerMove(Vector2 p) {
    const Vector2 delta = p - position_;
    // Updated even without a press, so the next delta starts from here and IsPointerOverUi has a
    // position to fall back on.
    position_ = p;
    if (!press_.active) return;
    press_.data.delta = delta;
    press_.data.position = p;
    // With no drag receiver the press never becomes a drag, and it can still click however far the
    // pointer wandered.
    if (!press_.data.dragging && press_.dragReceiver) {
        const Vector2 moved = p - press_.data.pressPosition;
        // Compares squared lengths, which avoids a square root. Once set, dragging stays on even
        // if the pointer returns to where it landed.
        if (glm::dot(moved, moved) >= kDragThreshold * kDragThreshold) {
            press_.data.dragging = true;
            // Another element takes the drag: the press is over, and no click will follow.
            if (press_.downReceiver.Get() != press_.dragReceiver.Get()) {
                Send<IPointerUpHandler>(press_.downReceiver, [&](IPointerUpHandler& h) { h.OnPointerUp(press_.data); });
                // Cleared so that the later release does not send this component a second
                // OnPointerUp. When one component takes both the press and the drag, it keeps its
                // claim to a click.
                press_.downReceiver = nullptr;
                press_.eligibleForClick = false;
            }
            Send<IBeginDragHandler>(press_.dragReceiver, [&](IBeginDragHandler& h) { h.OnBeginDrag(press_.data); });
        }
    }
    // The move that starts the drag also delivers the first OnDrag, right after OnBeginDrag; its
    // delta is that last step, not the whole distance from the landing point.
    if (press_.data.dragging) {
        Send<IDragHandler>(press_.dragReceiver, [&](IDragHandler& h) { h.OnDrag(press_.data); });
    }
}

void EventSystem::PointerUp(Vector2 p) {
    // A release at a new position is first handled as a move, so the last stretch still counts
    // towards the drag.
    if (position_ != p) PointerMove(p);
    if (!press_.active) return;
    // Copied and cleared before any handler runs, so code called from one finds no press in
    // progress. The handlers are given the copy.
    Press press = press_;
    press_ = Press{};
    press.data.position = p;
    Send<IPointerUpHandler>(press.downReceiver, [&](IPointerUpHandler& h) { h.OnPointerUp(press.data); });
    // The click needs the same receiver under the release point as at landing, so sliding off and
    // back still clicks. The lookup follows OnPointerUp, so a receiver disabled there gets no
    // click.
    Component* upClick = FindReceiver<IPointerClickHandler>(ObjectOf(HitTest(p)));
    if (press.eligibleForClick && press.clickReceiver && upClick == press.clickReceiver.Get()) {
        Send<IPointerClickHandler>(press.clickReceiver, [&](IPointerClickHandler& h) { h.OnPointerClick(press.data); });
    }
    if (press.data.dragging) {
        Send<IEndDragHandler>(press.dragReceiver, [&](IEndDragHandler& h) { h.OnEndDrag(press.data); });
    }
}

// Ends the press like a release but without a click; a drag in progress still gets its OnEndDrag.
void EventSystem::CancelPress() {
    Press press = press_;
    press_ = Press{};
    Send<IPointerUpHandler>(press.downReceiver, [&](IPointerUpHandler& h) { h.OnPointerUp(press.data); });
    if (press.data.dragging) {
        Send<IEndDragHandler>(press.dragReceiver, [&](IEndDragHandler& h) { h.OnEndDrag(press.data); });
    }
}

bool EventSystem::IsPointerOverUi() const {
    const Input* input = Input::Current();
    // Answers from the last layout, without running a new one.
    return HitTest(input ? input->PointerPosition() : position_) != nullptr;
}

void EventSystem::ValidateSelection() {
    Selectable* s = selected_.Get();
    if (!s) {
        selected_ = nullptr;  // destroyed: nothing to tell
        return;
    }
    bool keep = s->IsActiveAndEnabled();
    if (keep) {
        const Canvas* canvas = s->gameObject().GetComponentInParent<Canvas>();
        // A control can be enabled while its canvas is hidden, or have no canvas above it; either
        // way it loses the selection.
        keep = canvas && canvas->IsShown();
    }
    if (!keep) SetSelected(nullptr);
}

GameObject* EventSystem::CurrentSelected() {
    // The control may have been disabled since the frame began, so asking for the selection can
    // itself trigger OnDeselect.
    ValidateSelection();
    Selectable* s = selected_.Get();
    return s ? &s->gameObject() : nullptr;
}

void EventSystem::SetSelected(Selectable* selectable) {
    Selectable* old = selected_.Get();
    if (old == selectable) return;
    // Stored before the callbacks, so both OnDeselect and OnSelect already see the new selection.
    selected_ = Ref<Selectable>(selectable);
    if (old) old->OnDeselect();
    if (selectable) selectable->OnSelect();
}

LocateResult EventSystem::Locate(std::string_view name) {
    // Lays out again so that the reported centre includes changes made since the frame began.
    LayoutAll();
    LocateResult result;
    // Among every canvas's elements, the shown ones first; an inactive or hidden match says why.
    for (Canvas* canvas : Canvas::ShownCanvases()) {
        for (RectTransform* rect : canvas->Elements()) {
            if (rect->gameObject().Name() == name && rect->gameObject().ActiveInHierarchy()) {
                result.status = LocateResult::Status::FOUND;
                result.center = rect->ScreenCenter();
                const RectTransform* hit = HitTest(result.center);
                const Transform& mine = rect->transform();
                // A hit on the element's own descendant or ancestor does not count as covering it:
                // a label on a button leaves the button reachable, while an unrelated panel on top
                // is reported.
                if (hit && hit != rect && !hit->transform().IsChildOf(mine) && !mine.IsChildOf(hit->transform())) {
                    result.coveredBy = hit->gameObject().Name();
                }
                return result;
            }
        }
    }
    // Reached only when no laid-out element matched. A match here may also be an active element
    // whose canvas is hidden; it gets the same status.
    if (Runtime::HasCurrent()) {
        for (Scene* scene : Runtime::Current().LoadedScenes()) {
            for (RectTransform* rect : scene->FindObjectsOfType<RectTransform>(true)) {
                if (rect->gameObject().Name() == name) result.status = LocateResult::Status::INACTIVE;
            }
        }
    }
    return result;
}

}  // namespace engine::gui
