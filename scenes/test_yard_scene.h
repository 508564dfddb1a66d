// The test yard: a free-drive car (keyboard or on-screen drive control), a chase camera and an
// overhead camera (Tab switches), a parked mob car with its barrel stock, and a few level-design
// aids (F4 shows them). brixvale --scene TestYard
#pragma once

class Scene;

inline constexpr const char* kTestYardSceneName = "TestYard";
void BuildTestYardScene(Scene& scene);
