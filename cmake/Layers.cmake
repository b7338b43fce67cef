# The layers of src/, lowest first: each folder and the folders its files may include from
# besides its own. An include that points up this list, or sideways to a folder not named,
# fails the build (cmake/CheckLayers.cmake). The core folders take standard C++ headers only.
set(HALVANE_LAYERS
  "text:"
  "snapshot:text"
  "connlist:snapshot,text"
  "view:connlist,snapshot,text"
  "stream:view,connlist,snapshot,text"
  "platform/linux:snapshot,text"
  "platform/windows:snapshot,text"
  "app:stream,view,connlist,snapshot,text"
  "helper:platform/linux,snapshot,text"
  "cli:platform/linux,platform/windows,stream,view,connlist,snapshot,text"
  "ui/qt:app,platform/linux,stream,view,connlist,snapshot,text"
  "ui/win32:app,platform/windows,stream,view,connlist,snapshot,text"
)
set(HALVANE_CORE_FOLDERS text snapshot connlist view stream app)
