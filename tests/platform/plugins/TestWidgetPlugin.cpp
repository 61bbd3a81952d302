// A control library as the registry tests need it: it makes one control,
// a plain widget named "TestWidget", for the class id in its metadata.
#include "platform/components/IComponentFactory.h"
#include "tests/platform/plugins/TestPluginIds.h"

#include <QObject>
#include <QWidget>

class CTestWidgetFactory : public QObject, public platform::IComponentFactory {
    Q_OBJECT
    // TestWidget.json is written by the build (TestPluginMetadata.cpp).
    Q_PLUGIN_METADATA(IID BILLIARDS_COMPONENT_FACTORY_IID FILE "TestWidget.json")
    Q_INTERFACES(platform::IComponentFactory)

public:
    QWidget* CreateControl(const QUuid& classId, QWidget* parent) override {
        if (classId != test_plugins::kWidgetClassId)
            return nullptr;
        auto* widget = new QWidget(parent);
        widget->setObjectName(QStringLiteral("TestWidget"));
        return widget;
    }
};

#include "TestWidgetPlugin.moc"
