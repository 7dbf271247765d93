import { useEffect, useState } from "react";
import { inNativeApp } from "../sync/page/rooms";
import { resolveServerBase } from "../sync/serverBase";
import { RemoteScreen } from "./RemoteScreen";
import { ServerAddressScreen } from "./ServerAddressScreen";

/**
 * The phone remote. Inside the native app it first asks where the local relay is, and offers to
 * change that address later (a relay that moved would otherwise strand the app).
 */
export default function RemotePage() {
  // Storing an address reloads the page, so what is stored holds for the page's life.
  const [native] = useState(inNativeApp);
  const [stored] = useState(() => (native ? resolveServerBase() : ""));
  const [changing, setChanging] = useState(false);
  useEffect(() => {
    document.title = "TaveluneLive — Télécommande";
  }, []);
  if (native && stored === "") return <ServerAddressScreen />;
  if (changing) return <ServerAddressScreen current={stored} onCancel={() => setChanging(false)} />;
  return <RemoteScreen onChangeServer={native ? () => setChanging(true) : undefined} />;
}
