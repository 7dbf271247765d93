import { useEffect } from "react";

export default function CloudHomePage({ denied }: { denied: boolean }) {
  useEffect(() => {
    document.title = "TaveluneLive Cloud";
  }, []);
  return (
    <main className="p-6 font-display text-xl">
      {denied ? "Accès refusé" : "TaveluneLive Cloud"}
    </main>
  );
}
