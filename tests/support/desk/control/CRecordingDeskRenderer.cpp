/*
 * A test renderer that copies every call into a CRecord shared with the test. Create stores the
 * size and resource folder and always succeeds. Render counts frames, keeps the last scene and
 * every cue, and counts frames drawn off the creating thread. Factory gives the control a new
 * renderer on each call, all writing to the same record, so the test can still read it after the
 * control has destroyed its renderer.
 */
#include "tests/support/desk/control/CRecordingDeskRenderer.h"

namespace desk::control {

CRecordingDeskRenderer::CRecordingDeskRenderer(std::shared_ptr<CRecord> record)
    : m_record(std::move(record)), m_owner(std::this_thread::get_id()) {}

bool CRecordingDeskRenderer::Create(QWidget*, int width, int height,
                                    const media::CMediaDirectory& resources) {
    ++m_record->creates;
    m_record->width = width;
    m_record->height = height;
    m_record->resourceDir = resources.Dir();
    return true;
}

void CRecordingDeskRenderer::Render(const DeskScene& scene) {
    ++m_record->frames;
    // m_owner is taken in the constructor, so a Render from any other thread shows up in
    // foreignThreadFrames.
    if (std::this_thread::get_id() != m_owner)
        ++m_record->foreignThreadFrames;
    m_record->last = scene;
    m_record->cues.push_back(scene.cue);
}

void CRecordingDeskRenderer::SetPointerPicture(int picture) {
    m_record->pointerPictures.push_back(picture);
}

DeskRendererFactory CRecordingDeskRenderer::Factory(std::shared_ptr<CRecord> record) {
    // The lambda holds the shared_ptr by value, which keeps the record alive for as long as the
    // factory exists.
    return [record]() -> std::unique_ptr<IDeskRenderer> {
        return std::make_unique<CRecordingDeskRenderer>(record);
    };
}

} // namespace desk::control
