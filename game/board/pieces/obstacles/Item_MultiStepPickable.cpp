/*
 * Peels a piece layer by layer, with Step as the shared index into sprites, effects and sounds;
 * OnExplode reads the effect before OnExploded plays the sound and moves Step on.
 */
#include "game/board/pieces/obstacles/Item_MultiStepPickable.h"

#include "game/board/BoardSound.h"

namespace Quorvel {

namespace {

// Null for an index outside the list, so a step may go without its own effect or sound.
template <class T>
const T* Entry(const std::vector<T>& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

void Item_MultiStepPickable::Init() {
    Step = 0;
    if (engine::SpriteRenderer* bg = BGRenderer.get(); bg && !BGSteps.empty()) bg->sprite = BGSteps.front();
    if (!ExplodesPrefab.empty()) explodePrefab = ExplodesPrefab.front();
    Item_SimplePickable::Init();
}

void Item_MultiStepPickable::OnExplode() {
    if (isSuspended || IsGone()) return;
    if (const std::string* effect = Entry(ExplodesPrefab, Step)) explodePrefab = *effect;
    Item::OnExplode();
    OnExploded();
}

void Item_MultiStepPickable::OnExploded() {
    if (const std::string* sound = Entry(StepsSound, Step); sound && !sound->empty()) BoardSound::Play(*sound);
    ++Step;
    // With three sprites, hits one and two move Step to 1 and 2 and show the next layer; hit three
    // makes it 3 and the piece goes.
    if (static_cast<size_t>(Step) < BGSteps.size()) {
        // A layer came off: the next one shows and the next hit reaches the piece again.
        if (engine::SpriteRenderer* bg = BGRenderer.get()) bg->sprite = BGSteps[static_cast<size_t>(Step)];
        if (engine::GameObject* c = contentContainer.get()) c->SetActive(true);
        SetIsNotExploded();
        return;
    }
    Item_SimplePickable::OnExploded();
}

}  // namespace Quorvel
