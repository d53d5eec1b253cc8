#pragma once
#include <cstdint>
#include <vector>

#include "game/ui_transition/Relatable.h"
#include "game/ui_transition/UIAnimationHelper.h"
#include "game/ui_transition/UITransitionData.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"

namespace Velmora::Quillet::Transition {

// Five animated states for a UI object: Show, Idle, Hide, Press and Click, each with its own track
// list. Show, Hide, Press and Click pass on to the transitions below it in the tree of
// Relatable<UITransition>; one without a parent transition is a root. A root can enter a state
// when its object is activated; pointer events on an object with a selectable control press and
// click it; scene content can wire Show, Hide and Idle to UI events.
class UITransition : public Relatable<UITransition>,
                     public engine::PointerClickHandler,
                     public engine::SubmitHandler,
                     public engine::PointerDownHandler,
                     public engine::PointerUpHandler,
                     public engine::DragEndHandler,
                     public engine::DragHandler,
                     public engine::DragBeginHandler {
  ENGINE_COMPONENT(UITransition, 0)

 public:
  enum class StateOnEnable : std::int32_t {
    None = 0,
    Hide = 1,
    HideAlways = 2,
    HideSkipped = 3,
    Show = 4,
    ShowAlways = 5,
    ShowSkipped = 6
  };

  // Options of one state (Show or Hide).
  struct StateOption {
    enum class SortChildrenBy : std::int32_t {
      None = 0,
      Hierarchy = 1,
      HierarchyDesc = 2,
      PositionX = 3,
      PositionXDesc = 4,
      PositionY = 5,
      PositionYDesc = 6
    };

    // Added to the delay of this transition's own play in that state.
    float m_AdditionalDelay = 0.0f;
    // Read on a child: when its parent passes the state on, this child takes no sequential delay.
    bool m_IgnoreParent = false;
    // Order in which the children receive the state; anything but None also delays them in turn.
    SortChildrenBy m_SortChildrenBy = SortChildrenBy::None;
    float m_ChildDelaySequencial = 0.0f;

    static void describe(engine::Fields<StateOption>& f);
  };

  bool isPlaying() const { return isPlaying_; }
  State state = kNoState;
  UITransitionData m_TransitionData;
  UIAnimationHelper helper;
  StateOnEnable m_StateOnEnable = StateOnEnable::None;
  StateOption m_ShowStateOption;
  StateOption m_HideStateOption;
  // Root transitions activated since the last late step; shared by all transitions and drained by
  // the first late step of a frame.
  static inline std::vector<engine::Ref<UITransition>> m_DoOnNextUpdate;

  // A new transition counts as shown.
  bool isShow() const { return state != State::Hide; }

  void onPointerClick(const engine::PointerEvent& event) override;
  void onSubmit(const engine::PointerEvent& event) override;
  void onPointerDown(const engine::PointerEvent& event) override;
  void onPointerUp(const engine::PointerEvent& event) override;
  void onDragEnd(const engine::PointerEvent& event) override;
  void onDrag(const engine::PointerEvent& event) override;
  void onDragBegin(const engine::PointerEvent& event) override;
  void onActivate() override;
  void onDeactivate() override;

  virtual void Idle();
  virtual void Show(PlayMode mode, float delay, Callback callback);
  virtual void Hide(PlayMode mode, float delay, Callback callback);
  void Show() { Show(PlayMode::Play, 0.0f, {}); }
  void Hide() { Hide(PlayMode::Play, 0.0f, {}); }
  void Press(PlayDirection dir);
  void Click(Callback callback);

  void onLateFrame() override;

  static void describe(engine::Fields<UITransition>& f);

 protected:
  void onCreate() override;

 private:
  void PlayPrepare(State nextState, Callback callback);
  // The live children in the order the method gives, keys read once before anything is sent.
  std::vector<UITransition*> GetSortedChildren(StateOption::SortChildrenBy method) const;
  // Show or Hide along a state option: sorted children, sequential delays unless switched off.
  void passOn(const StateOption& opt, PlayMode mode, bool showing) const;
  void performStateOnEnable();
  Callback idleCallback() {
    return [this] { Idle(); };
  }

  engine::Ref<engine::Selectable> m_Selectable;
  bool isPlaying_ = false;
};

}  // namespace Velmora::Quillet::Transition

ENGINE_ENUM(Velmora::Quillet::Transition::UITransition::StateOnEnable,
            {"None", Velmora::Quillet::Transition::UITransition::StateOnEnable::None},
            {"Hide", Velmora::Quillet::Transition::UITransition::StateOnEnable::Hide},
            {"HideAlways", Velmora::Quillet::Transition::UITransition::StateOnEnable::HideAlways},
            {"HideSkipped", Velmora::Quillet::Transition::UITransition::StateOnEnable::HideSkipped},
            {"Show", Velmora::Quillet::Transition::UITransition::StateOnEnable::Show},
            {"ShowAlways", Velmora::Quillet::Transition::UITransition::StateOnEnable::ShowAlways},
            {"ShowSkipped", Velmora::Quillet::Transition::UITransition::StateOnEnable::ShowSkipped})
ENGINE_ENUM(Velmora::Quillet::Transition::UITransition::StateOption::SortChildrenBy,
            {"None", Velmora::Quillet::Transition::UITransition::StateOption::SortChildrenBy::None},
            {"Hierarchy", Velmora::Quillet::Transition::UITransition::StateOption::SortChildrenBy::Hierarchy},
            {"HierarchyDesc", Velmora::Quillet::Transition::UITransition::StateOption::SortChildrenBy::HierarchyDesc},
            {"PositionX", Velmora::Quillet::Transition::UITransition::StateOption::SortChildrenBy::PositionX},
            {"PositionXDesc", Velmora::Quillet::Transition::UITransition::StateOption::SortChildrenBy::PositionXDesc},
            {"PositionY", Velmora::Quillet::Transition::UITransition::StateOption::SortChildrenBy::PositionY},
            {"PositionYDesc", Velmora::Quillet::Transition::UITransition::StateOption::SortChildrenBy::PositionYDesc})
