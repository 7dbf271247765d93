import "./styles.css";
import { routePage } from "./routePage";

// The route is decided once per load; changing page is always a full page load. The follow page
// runs on the congregation's phones without React, so React is loaded only for the other pages.
const route = routePage(window.location);
const root = document.getElementById("root");
if (root) {
  if (route.page === "follow") {
    void import("../follow/startFollowPage").then((m) => m.startFollowPage(root));
  } else {
    void import("./mountApp").then((m) => m.mountApp(root, route));
  }
}
