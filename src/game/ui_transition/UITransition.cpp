/*
 * Moves a UI object between animated states and hands four of them down to child transitions. A
 * state call first loads the helper with direction, start and delay, then PlayPrepare names the
 * state and starts the play; the late step looks up that state's tracks and advances them. A
 * finished show, click or released press calls Idle from inside that step, while a hide or held
 * press rests at its end. Activating a root only fills a shared queue, which the next late step
 * empties.
 */
#include "game/ui_transition/UITransition.h"

#include <algorithm>

#include "platform/content/ComponentRegistry.h"

namespace Velmora::Quillet::Transition {

using SortChildrenBy = UITransition::StateOption::SortChildrenBy;

void UITransition::StateOption::describe(engine::Fields<StateOption>& f) {
  f.field("m_AdditionalDelay", &StateOption::m_AdditionalDelay);
  f.field("m_IgnoreParent", &StateOption::m_IgnoreParent);
  f.field("m_SortChildrenBy", &StateOption::m_SortChildrenBy);
  f.field("m_ChildDelaySequencial", &StateOption::m_ChildDelaySequencial);
}

void UITransition::describe(engine::Fields<UITransition>& f) {
  describeRelation(f);
  f.field("m_TransitionData", &UITransition::m_TransitionData);
  f.field("m_StateOnEnable", &UITransition::m_StateOnEnable);
  f.field("m_ShowStateOption", &UITransition::m_ShowStateOption);
  f.field("m_HideStateOption", &UITransition::m_HideStateOption);
  // The casts pick the overloads without arguments, as the bare names would be ambiguous; these
  // use Play mode.
  f.method("Show", static_cast<void (UITransition::*)()>(&UITransition::Show))
      .method("Hide", static_cast<void (UITransition::*)()>(&UITransition::Hide))
      .method("Idle", &UITransition::Idle);
}

void UITransition::onCreate() {
  Relatable::onCreate();
  m_Selectable = getComponent<engine::Selectable>();
}

// Queued instead of entered at once, so that a Show, Hide or Idle called before the late step
// takes its place (see PlayPrepare).
void UITransition::onActivate() {
  // Children are driven by their parent; only roots act on activation.
  if (!parent() && m_StateOnEnable != StateOnEnable::None) m_DoOnNextUpdate.emplace_back(this);
}

void UITransition::onDeactivate() {
  std::erase_if(m_DoOnNextUpdate, [this](const engine::Ref<UITransition>& t) { return t == this; });
}

// Plain Show and Hide keep the guards of Play mode: Show does nothing on a transition that has
// entered no state yet, while ShowAlways and ShowSkipped run from any state.
void UITransition::performStateOnEnable() {
  switch (m_StateOnEnable) {
    case StateOnEnable::Hide: Hide(PlayMode::Play, 0.0f, {}); break;
    case StateOnEnable::HideAlways: Hide(PlayMode::Replay, 0.0f, {}); break;
    case StateOnEnable::HideSkipped: Hide(PlayMode::Skip, 0.0f, {}); break;
    case StateOnEnable::Show: Show(PlayMode::Play, 0.0f, {}); break;
    case StateOnEnable::ShowAlways: Show(PlayMode::Replay, 0.0f, {}); break;
    case StateOnEnable::ShowSkipped: Show(PlayMode::Skip, 0.0f, {}); break;
    case StateOnEnable::None: break;
  }
}

void UITransition::onLateFrame() {
  if (!m_DoOnNextUpdate.empty()) {
    // Swapped out first, because entering a state erases from the shared list in PlayPrepare and
    // would invalidate a loop over it.
    std::vector<engine::Ref<UITransition>> queued;
    queued.swap(m_DoOnNextUpdate);
    for (const auto& t : queued)
      if (UITransition* transition = t.get()) transition->performStateOnEnable();
  }
  if (!isPlaying_) return;

  const UIAnimationData* entry = nullptr;
  for (const UIAnimationData& data : m_TransitionData.animationDatas())
    if (data.m_State == state) {
      entry = &data;
      break;
    }
  if (entry) {
    // Scaled time always; only Idle keeps its loop modes; Show plays mirrored.
    helper.Update(*this, entry->tweenDatas(), false, state == State::Show, state != State::Idle);
    // Read after Update: a finished show calls Idle in there, which sets the helper playing again,
    // so the idle tracks go on next frame.
    isPlaying_ = helper.isPlaying();
  } else {
    // A state without a track list returns to the rest pose, and its finish callbacks, the one to
    // Idle included, are dropped uncalled.
    helper.Stop(false);
    isPlaying_ = false;
  }
}

// Call after helper.Play, which sets the callbacks afresh; before it, the one added here would be
// lost.
void UITransition::PlayPrepare(State nextState, Callback callback) {
  state = nextState;
  if (callback) helper.onFinished.add(std::move(callback));
  isPlaying_ = true;
  std::erase_if(m_DoOnNextUpdate, [this](const engine::Ref<UITransition>& t) { return t == this; });
}

void UITransition::Idle() {
  state = State::Idle;
  helper.Play(PlayDirection::Forward, PlayMode::Replay, {}, 0.0f);
  PlayPrepare(State::Idle, {});
}

// With a linear curve and a relative movement of (0, -200, 0), the rate starts at 1, which puts
// the element at -200 in y from rest, and falls to 0, which is rest. m_AdditionalDelay 0.1 plus
// delay 0.3 starts the clock at -0.4, so a track with delay 0.2 waits 0.6 seconds at that offset.
void UITransition::Show(PlayMode mode, float delay, Callback callback) {
  if (mode == PlayMode::Play && state != State::Hide) return;
  const StateOption& opt = m_ShowStateOption;
  // Restores the rest pose before the next Update captures it; otherwise a half-played pose could
  // not be told from rest.
  helper.Stop(false);
  // Played backwards and mirrored, a show track tells where the element comes from.
  helper.Play(PlayDirection::Reverse, mode == PlayMode::Skip ? PlayMode::Skip : PlayMode::Replay, idleCallback(),
              opt.m_AdditionalDelay + delay);
  PlayPrepare(State::Show, std::move(callback));
  passOn(opt, mode, true);
}

void UITransition::Hide(PlayMode mode, float delay, Callback callback) {
  if (mode == PlayMode::Play && state == State::Hide) return;
  const StateOption& opt = m_HideStateOption;
  helper.Stop(false);
  helper.Play(PlayDirection::Forward, mode == PlayMode::Skip ? PlayMode::Skip : PlayMode::Replay, {},
              opt.m_AdditionalDelay + delay);
  PlayPrepare(State::Hide, std::move(callback));
  passOn(opt, mode, false);
}

// In a sorted order without Skip, m_ChildDelaySequencial 0.1 gives three children 0.1, 0.2 and
// 0.3; if the second ignores its parent, 0.1, 0 and 0.2. The parent's own delay is not handed
// down.
void UITransition::passOn(const StateOption& opt, PlayMode mode, bool showing) const {
  float accumulated = 0.0f;
  for (UITransition* child : GetSortedChildren(opt.m_SortChildrenBy)) {
    const StateOption& own = showing ? child->m_ShowStateOption : child->m_HideStateOption;
    float delay = 0.0f;
    if (!own.m_IgnoreParent && mode != PlayMode::Skip && opt.m_SortChildrenBy != SortChildrenBy::None) {
      accumulated += opt.m_ChildDelaySequencial;
      delay = accumulated;
    }
    if (showing) child->Show(mode, delay, {});
    else child->Hide(mode, delay, {});
  }
}

// Only the reverse play leads to Idle, once the rates have passed 0; a forward press stays
// pressed.
void UITransition::Press(PlayDirection dir) {
  // Play keeps the time slots: a release runs the press back from where it is.
  helper.Play(dir, PlayMode::Play, dir == PlayDirection::Forward ? Callback{} : idleCallback(), 0.0f);
  PlayPrepare(State::Press, {});
  const auto& list = children();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (UITransition* child = list[i].get()) child->Press(dir);
}

void UITransition::Click(Callback callback) {
  // A click during a click adds its callback and does not restart.
  if (state != State::Click) {
    state = State::Click;
    helper.Play(PlayDirection::Forward, PlayMode::Replay, idleCallback(), 0.0f);
  }
  PlayPrepare(State::Click, std::move(callback));
  const auto& list = children();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (UITransition* child = list[i].get()) child->Click({});
}

std::vector<UITransition*> UITransition::GetSortedChildren(SortChildrenBy method) const {
  struct Keyed {
    float key;
    UITransition* child;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(children().size());
  for (const auto& c : children()) {
    UITransition* child = c.get();
    if (!child) continue;
    float key = 0.0f;
    switch (method) {
      case SortChildrenBy::Hierarchy:
      case SortChildrenBy::HierarchyDesc: key = static_cast<float>(child->cachedTransform().siblingIndex()); break;
      case SortChildrenBy::PositionX:
      case SortChildrenBy::PositionXDesc: key = child->cachedTransform().position().x; break;
      case SortChildrenBy::PositionY:
      case SortChildrenBy::PositionYDesc: key = child->cachedTransform().position().y; break;
      default: break;
    }
    keyed.push_back({key, child});
  }
  const bool descending = method == SortChildrenBy::HierarchyDesc || method == SortChildrenBy::PositionXDesc ||
                          method == SortChildrenBy::PositionYDesc;
  // None, and any value outside the table, keeps registration order.
  const bool sorted = method >= SortChildrenBy::Hierarchy && method <= SortChildrenBy::PositionYDesc;
  // Stable, so equal keys keep registration order: keys 10, 30, 30 descending give the second,
  // third, then first child.
  if (sorted)
    std::stable_sort(keyed.begin(), keyed.end(),
                     [descending](const Keyed& a, const Keyed& b) { return descending ? a.key > b.key : a.key < b.key; });
  std::vector<UITransition*> out;
  out.reserve(keyed.size());
  for (const Keyed& k : keyed) out.push_back(k.child);
  return out;
}

// Pointer events act only while the selectable control found at creation still exists; its
// interactable flag is not consulted.
void UITransition::onPointerDown(const engine::PointerEvent&) {
  if (m_Selectable) Press(PlayDirection::Forward);
}

// Releases the press only when neither a drag nor a click is under way: onDragEnd handles the
// first and onPointerClick the second, which plays Click instead.
void UITransition::onPointerUp(const engine::PointerEvent& event) {
  if (m_Selectable && !event.dragging && !event.eligibleForClick && state == State::Press) Press(PlayDirection::Reverse);
}

void UITransition::onPointerClick(const engine::PointerEvent&) {
  if (m_Selectable) Click({});
}

void UITransition::onSubmit(const engine::PointerEvent&) {
  if (m_Selectable) Click({});
}

void UITransition::onDragEnd(const engine::PointerEvent& event) {
  if (m_Selectable && !event.eligibleForClick && state == State::Press) Press(PlayDirection::Reverse);
}

void UITransition::onDrag(const engine::PointerEvent&) {}
void UITransition::onDragBegin(const engine::PointerEvent&) {}

}  // namespace Velmora::Quillet::Transition

using Velmora::Quillet::Transition::UITransition;
ENGINE_REGISTER_COMPONENT(UITransition, &UITransition::describe)
