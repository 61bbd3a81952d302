// The CPersonList control library: makes the person-list control for its
// class id.
#include "components/personlist/CKvPersonList.h"
#include "platform/components/IComponentFactory.h"

#include <QObject>

namespace components::personlist {

class CKvPersonListFactory : public QObject, public platform::IComponentFactory {
    Q_OBJECT
    // CPersonList.json is written by the build from IKvPersonList.h.
    Q_PLUGIN_METADATA(IID BILLIARDS_COMPONENT_FACTORY_IID FILE "CPersonList.json")
    Q_INTERFACES(platform::IComponentFactory)

public:
    QWidget* CreateControl(const QUuid& classId, QWidget* parent) override {
        if (classId != kKvPersonListClassId)
            return nullptr;
        return new CKvPersonList(parent);
    }
};

} // namespace components::personlist

#include "KvPersonListPlugin.moc"
