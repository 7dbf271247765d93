import { useEffect } from "react";

export default function RemotePage() {
  useEffect(() => {
    document.title = "TaveluneLive — Télécommande";
  }, []);
  return <main className="p-6 font-display text-xl">Télécommande</main>;
}
