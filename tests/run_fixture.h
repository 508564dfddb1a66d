// A small run scene for the run's tests: a controller with its garage, vibration and sound
// behaviours, one vehicle, an optional pool, and the screens the game-over steps touch.
#pragma once

#include <functional>

#include "core/audio_player.h"
#include "core/camera.h"
#include "core/event_counters.h"
#include "core/canvas.h"
#include "core/haptics.h"
#include "core/scripted_input.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_text.h"
#include "menu/game_manager.h"
#include "menu/vehicle_selection.h"
#include "run/brx_game_controller.h"
#include "run/brx_play_sound.h"
#include "run/brx_player.h"
#include "run/object_pooler.h"
#include "tests/test_support.h"

using Brixvale::BRXGameController;
using Brixvale::BRXPlayer;
using Brixvale::ObjectPooler;

// Base class for tests of a run. A test calls Load first, then works through C(), P() and fixture,
// which point at nothing before that. The objects belong to the scene, so a pointer copied out of
// fixture is good only until the scene is loaded again.
class RunTest : public EngineTest {
 protected:
  // Plain pointers into the loaded scene, filled in by the build in Load; they own nothing.
  struct Fixture {
    BRXGameController* controller = nullptr;
    BRXPlayer* player = nullptr;
    SceneObject* vehicle = nullptr;
    ObjectPooler* pool = nullptr;
    SceneObject* poolParent = nullptr;
    SceneObject* hud = nullptr;
    SceneObject* gameOver = nullptr;
    SceneObject* base = nullptr;
    SceneObject* continuePanel = nullptr;
    UiButton* pay = nullptr;
  };

  // script is already constructed when this body runs, so the scripted input is in place before a
  // test loads its scene.
  RunTest() { engine.SetInputSource(&script); }

  // Builds and loads the fixture; configure runs last in the build, to set scene values.
  void Load(const std::function<void(Scene&, Fixture&)>& configure = {}) {
    engine.RegisterScene("Run", [this, configure](Scene& s) {
      Fixture& f = fixture;
      // Clears what an earlier build left, so no pointer to a former scene stays behind.
      f = Fixture{};
      SceneObject& c = s.CreateObject("GameController");
      c.SetTag("GameController");
      f.controller = &c.Add<BRXGameController>();
      auto& garage = c.Add<VehicleSelection>();
      c.Add<GameManager>().inMenu = false;
      c.Add<Brixvale::BRXPlaySound>().playOnStart = false;
      c.Add<AudioPlayer>();
      SceneObject& v = s.CreateObject("Vehicle");
      v.SetTag("Player");
      v.Add<Collider>().SetBox({1, 1, 2});
      f.player = &v.Add<BRXPlayer>();
      f.vehicle = &v;
      v.SetActive(false);
      // The garage is handed the vehicle while it is inactive; it is the one vehicle this build
      // adds.
      garage.vehicles.emplace_back(v);
      SceneObject& poolObject = s.CreateObject("Pool");
      f.poolParent = &s.CreateObject("Pooled", &poolObject);
      f.pool = &poolObject.Add<ObjectPooler>();
      f.pool->poolerParent = f.poolParent;
      // Screens
      SceneObject& hud = s.CreateObject("Hud");
      hud.Add<Canvas>();
      f.hud = &hud;
      f.controller->gameCanvas = hud;
      SceneObject& score = s.CreateObject("Score", &hud);
      score.Add<UiText>();
      f.controller->scoreText = score;
      SceneObject& health = s.CreateObject("Health", &hud);
      health.Add<UiImage>();
      f.controller->healthCanvas = health;
      SceneObject& fuel = s.CreateObject("Fuel", &hud);
      fuel.Add<UiImage>();
      f.controller->fuelCanvas = fuel;
      f.controller->distanceText = s.CreateObject("Distance", &hud).Add<UiText>();
      SceneObject& over = s.CreateObject("GameOver");
      f.gameOver = &over;
      f.controller->gameOverCanvas = over;
      SceneObject& base = s.CreateObject("Base", &over);
      f.base = &base;
      f.controller->gameOverBasePanel = base;
      // Label reads these by their path under GameOver, for example "Base/TextScore".
      for (const char* label : {"TextScore", "TextHighScore", "TextDistances"}) s.CreateObject(label, &base).Add<UiText>();
      f.controller->scoreTextOnGMOpanel = s.CreateObject("ScoreOnPanel", &base).Add<UiText>();
      SceneObject& pay = s.CreateObject("PayToContinue", &base);
      s.CreateObject("Price", &pay).Add<UiText>();
      f.pay = &pay.Add<UiButton>();
      f.controller->payToContinue = f.pay;
      SceneObject& cont = s.CreateObject("Continue");
      cont.SetActive(false);
      f.continuePanel = &cont;
      f.controller->continuePanel = cont;
      SceneObject& pause = s.CreateObject("Pause");
      f.controller->pauseCanvas = pause;
      // Set before configure runs, so a test that needs a delay can still put one in.
      f.controller->startDelay = 0;
      if (configure) configure(s, f);
    });
    engine.LoadScene("Run");
    // One frame passes before the test body goes on, so it meets a scene that has already been
    // ticked.
    Tick();
  }

  // A pool kind of plain objects (with the components add() gives them).
  void AddKind(Scene& s, const char* name, int copies, std::function<void(SceneObject&)> add = {}) {
    // Meant to be called from configure: fixture.pool is set by then and the scene is still being
    // built. Kinds stand in the pool's list in the order of the calls.
    Brixvale::ObjectsPooled e;
    e.itemName = name;
    // add is captured by copy, because the template may build its objects after this call has
    // returned.
    e.objectToPool = &s.AddTemplate(name, [add](SceneObject& root) {
      if (add) add(root);
    });
    e.timesToPool = copies;
    fixture.pool->typesOfObjectsToPool.push_back(std::move(e));
  }

  BRXGameController& C() { return *fixture.controller; }
  BRXPlayer& P() { return *fixture.player; }
  // The path has to lead to an object with a UiText; a wrong one dereferences null.
  std::string Label(const char* path) { return fixture.gameOver->Find(path)->Get<UiText>()->text; }
  // Ticks until the condition holds (at most max frames); the frames it took, or -1.
  int TicksUntil(const std::function<bool()>& done, int max = 600) {
    // The tick comes before the check, so a condition that already holds gives 1 and not 0. With
    // max at 0 nothing is ticked and the answer is -1.
    for (int i = 1; i <= max; ++i) {
      Tick();
      if (done()) return i;
    }
    return -1;
  }

  Fixture fixture;
  ScriptedInput script;
};
